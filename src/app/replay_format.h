#pragma once
// The record of a run, one JSON object a line: a header (format version,
// seed, scene, run kind, device facts, the store at the start), then one line
// per fed input event (frame, finger, phase, position), the level_end lines
// the run printed with their frames, and an end line with the frame count.
// A record written by a windowed run replays only approximately: the window
// steps on the real clock, a replay on the fixed 0.01 s frame.
#include <cstdint>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/app_options.h"
#include "platform/core/input.h"

namespace cc {

class DeviceInfo;

constexpr int kReplayFormatVersion = 1;

struct RecordedInput {
    uint64_t frame = 0;
    FedInput kind = FedInput::Press;
    int finger = 0;
    glm::vec2 position{0.0f};
};

// A line of a record that does not say what it should.
struct RecordLineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a replay needs to start the same run: the options that change the
// game, the device as the run saw it, and the store's keys as JSON.
nlohmann::ordered_json recordHeader(const AppOptions& options, const DeviceInfo& device, double frameSeconds,
                                    const std::string& prefsJson);
// Options of the recorded run; throws RecordLineError on a missing or mistyped field.
AppOptions optionsFromHeader(const nlohmann::json& header);

nlohmann::ordered_json inputLine(const RecordedInput& input);
RecordedInput inputFromLine(const nlohmann::json& line);

}  // namespace cc
