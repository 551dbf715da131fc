#pragma once
// Plays a record back: the same seed, scene, device and store as the recorded
// run, and its input fed at the same frames, headless and without autoplay.
// It prints the level_end lines (and the run_end line of a whole run) as the
// game gives them and checks them against the ones the record holds.
#include <cstdio>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_options.h"
#include "app/replay_format.h"

namespace cc {

class Engine;

struct Replay {
    std::string file;
    AppOptions options;        // of the recorded run
    nlohmann::json prefs;      // the store at its start
    double frameSeconds = 0;   // 0: recorded in a window, on the real clock
    std::vector<RecordedInput> inputs;
    struct LevelEnd {
        uint64_t frame;
        std::string line;
        size_t lineNumber;
    };
    std::vector<LevelEnd> levelEnds;
    uint64_t endFrame = 0;
};

// Reads a record. A missing, corrupt or cut-short one, or one of another
// format version, gets one line naming the file and line on standard error.
std::optional<Replay> readReplay(const std::string& path);
// The same from a stream; `error` gets "FILE:LINE: problem" when it is refused.
std::optional<Replay> parseReplay(std::istream& in, const std::string& name, std::string& error);

// Writes the record's store into the store of `dataDir`, replacing what it held.
void seedStoreFromReplay(const Replay& replay, const std::string& dataDir);

// The whole of `--replay`: reads the record, starts the run in a scratch data
// folder (or the one asked for, seeded from the record), plays it.
int runReplay(const AppOptions& commandLine);

// Steps the loaded scene through the record, printing the lines to `out`
// (none when null). Exit 0 when the game gave the recorded lines at the
// recorded frames, 6 when it diverged.
int playReplay(Engine& engine, const Replay& replay, std::FILE* out = stdout);

}  // namespace cc
