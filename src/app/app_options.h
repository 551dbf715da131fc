#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/time_state.h"

namespace cc {

// The fixed frame of headless runs, and the frames `--frame-time` takes: from a 240 Hz
// screen to the longest frame a clock gives (4 a second).
inline constexpr double kHeadlessFrameSeconds = 0.01;
inline constexpr double kShortestFrameSeconds = 1.0 / 240.0;
bool frameSecondsAllowed(double seconds);

// What the command line asks of a run.
struct AppOptions {
    bool headless = false;
    double frameTime = kHeadlessFrameSeconds;  // a headless frame, in seconds
    std::string scene;              // empty: build index 0
    std::optional<int> frames;
    std::optional<double> seconds;  // simulated seconds
    std::optional<uint64_t> seed;
    std::string dataDir;            // empty: the per-user data folder
    bool printPrefs = false;
    std::string screenshot;
    bool autoplay = false;
    std::optional<int> levels;
    std::optional<int> photoLevels;  // a run through the photo level menu
    bool bonuses = false;           // autoplay presses bonus buttons too
    std::string skill = "perfect";  // how well autoplay aims: perfect or human
    bool verbose = false;
    std::string assetDir;
    // Device overrides.
    std::string lang;
    std::optional<int> memoryMb;
    std::optional<int> cpus;
    std::optional<float> dpi;
    std::string screen;
    // What the desktop's advertising provider does: house, none or fail.
    std::string ads = "house";
    // The usage statistics database root; empty leaves the store's setting (off by default).
    std::string statsUrl;
    // Where this run's record goes, and a record to play back instead.
    std::string record;
    std::string replay;
    // The picture the gallery picks at its first opening, without a window (tests, autoplay).
    std::string picture;
};

// The longest run the options allow, in 0.01 s frames (a day).
constexpr long long kMaxRunFrames = 8640000;

// Parses argv. Returns an exit code when the run should end at once (help,
// bad arguments), or nothing to go on.
std::optional<int> parseAppOptions(int argc, char** argv, AppOptions& out);
// The same options and checks for values that come from elsewhere (a record's header), given
// as they would be typed: "" when they pass, else the refusal ("--levels: expected ...").
std::string parseOptionArgs(const std::vector<std::string>& args, AppOptions& out);

}  // namespace cc
