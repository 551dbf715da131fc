/*
 * Turns an engine's input events and level ends into lines of a record file, in the order
 * playReplay consumes them. Events wait in pending_ until a frame begins, which gives them their
 * frame number; destruction closes the record.
 */
#include "app/replay_record.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"

namespace cc {

RunRecorder::RunRecorder(Engine& engine, const std::string& path, const nlohmann::ordered_json& header)
    : engine_(engine), path_(path), out_(path, std::ios::trunc), watch_(engine) {
    if (!out_) throw std::runtime_error(path + ": cannot write the record");
    writeLine(header);
    // The tap is set after the header is written, so the header stays the first line.
    engine_.input().setTap(this);
}

RunRecorder::~RunRecorder() {
    engine_.input().setTap(nullptr);
    // What was fed after the last frame never reached the game.
    noteLevelEnd();
    writeLine({{"end_frame", engine_.time().frameCount}});
    out_.flush();
    if (!out_) spdlog::warn("Record: writing {} failed; the record is incomplete", path_);
}

void RunRecorder::fed(FedInput kind, int id, glm::vec2 position) {
    pending_.push_back({0, kind, id, position});
}

void RunRecorder::frameBegins() {
    // A level end found here goes before this frame's input, because playReplay also looks before
    // it feeds.
    noteLevelEnd();
    for (RecordedInput& in : pending_) {
        in.frame = engine_.time().frameCount;
        writeLine(inputLine(in));
    }
    pending_.clear();
}

void RunRecorder::noteLevelEnd() {
    if (auto line = watch_.look())
        writeLine({{"frame", engine_.time().frameCount}, {"level_end", nlohmann::ordered_json::parse(*line)}});
}

void RunRecorder::writeLine(const nlohmann::ordered_json& line) { out_ << line.dump() << '\n'; }

}  // namespace cc
