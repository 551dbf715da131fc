/*
 * Queues the input the engine reports and writes it as JSON, one object a line, once the next
 * frame begins and its number is known. The constructor registers the recorder as the input tap,
 * and finish() takes it off. Both ways of ending, a call or the destructor, go through finish().
 */
#include "app/replay_record.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/side_file.h"

namespace cc {

RunRecorder::RunRecorder(Engine& engine, const std::string& path, const nlohmann::ordered_json& header)
    : engine_(engine), path_(path), watch_(engine) {
    std::string why;
    out_ = SideFile::create(path, why);
    if (!out_) throw std::runtime_error("cannot write the record: " + why);
    writeLine(header);
    // Comes last, so that a constructor that throws leaves no tap pointing at a dead object.
    engine_.input().setTap(this);
}

RunRecorder::~RunRecorder() {
    std::string why;
    if (out_ && !finish(why)) spdlog::error("Record: {} not written: {}", path_, why);
}

bool RunRecorder::finish(std::string& why) {
    engine_.input().setTap(nullptr);
    // What was fed after the last frame never reached the game.
    noteLevelEnd();
    writeLine({{"end_frame", engine_.time().frameCount}});
    const bool written = out_->commit(why);
    // Empties the pointer even after a failed commit, so the destructor does not finish again.
    out_.reset();
    return written;
}

void RunRecorder::fed(FedInput kind, int id, glm::vec2 position) {
    pending_.push_back({0, kind, id, position});
}

void RunRecorder::frameBegins() {
    // A level end is written ahead of the input of the frame now starting.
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

void RunRecorder::writeLine(const nlohmann::ordered_json& line) { out_->write(line.dump() + '\n'); }

}  // namespace cc
