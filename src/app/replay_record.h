#pragma once
// Writes the record of a run as it goes: the header at once, each frame's fed
// input as that frame begins, the level_end lines when they are due, and the
// end line when the run is over. Whoever feeds the touch list is recorded the
// same: the window, autoplay, a test.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/level_end_watch.h"
#include "app/replay_format.h"
#include "platform/core/input.h"

namespace cc {

class Engine;

class RunRecorder final : public InputTap {
public:
    // Throws std::runtime_error naming `path` when it cannot be written.
    RunRecorder(Engine& engine, const std::string& path, const nlohmann::ordered_json& header);
    // Writes the end line; a record without one reads as cut short.
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void fed(FedInput kind, int id, glm::vec2 position) override;
    void frameBegins() override;

private:
    void noteLevelEnd();
    void writeLine(const nlohmann::ordered_json& line);

    Engine& engine_;
    std::string path_;
    std::ofstream out_;
    std::vector<RecordedInput> pending_;
    LevelEndWatch watch_;
};

}  // namespace cc
