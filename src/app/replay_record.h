#pragma once
// Writes the record of a run as it goes: the header at once, each frame's fed
// input as that frame begins, the level_end lines when they are due, and the
// end line when the run is over. Whoever feeds the touch list is recorded the
// same: the window, autoplay, a test. The record goes to a side file that
// replaces the target only once whole and synced.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/level_end_watch.h"
#include "app/replay_format.h"
#include "platform/core/input.h"

namespace cc {

class Engine;
class SideFile;

class RunRecorder final : public InputTap {
public:
    // Throws std::runtime_error naming `path` when it cannot be written (a link, a device, a
    // pipe, a missing folder).
    RunRecorder(Engine& engine, const std::string& path, const nlohmann::ordered_json& header);
    // Finishes the record if finish() was not called, logging a failure.
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void fed(FedInput kind, int id, glm::vec2 position) override;
    void frameBegins() override;
    // Writes the end line (a record without one reads as cut short) and puts the record in
    // place; false with `why` set when it could not be written whole.
    bool finish(std::string& why);

private:
    void noteLevelEnd();
    void writeLine(const nlohmann::ordered_json& line);

    Engine& engine_;
    std::string path_;
    std::unique_ptr<SideFile> out_;
    std::vector<RecordedInput> pending_;
    LevelEndWatch watch_;
};

}  // namespace cc
