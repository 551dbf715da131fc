// Inputs that once ended the game with an uncaught exception or a crash, run through the whole
// binary: each gets a clear line naming the file (and JSON path), and the game goes on where
// its conventions say (a record is refused; a bad material, picture or clip is logged and the
// level plays without it).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/harness.h"

namespace fs = std::filesystem;

namespace cc::test {
namespace {

// Each table entry writes a broken input into a fresh copy of a small fixture game, runs the game
// binary on it through the shell, and compares exit code and captured standard error with what the
// entry expects. An entry's `prepare` must run first, because it both writes the files and returns
// the command line that reads them. Entries share one scratch directory, rebuilt before each of
// them, so an edit to a material or scene never reaches the next.
struct GameRun {
    int code = -1;  // -1: killed by a signal
    std::string err;
};

// The status from std::system is in wait format, so it is unpacked before use. Anything but a
// normal exit becomes -1, which equals neither 0 nor 2, the codes the cases expect. The shell
// splits `args` into words, so paths in it must contain no spaces.
GameRun runGame(const std::string& args, const std::string& env, const fs::path& errFile) {
    const std::string cmd = env + " " + std::string(CC_GAME_BINARY) + " " + args + " >/dev/null 2>" + errFile.string();
    const int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream err;
    err << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err.str()};
}

// A record whose header (or second line) is changed by `edit`.
std::string record(const std::string& header, const std::string& body) {
    return header + "\n" + body + "\n{\"end_frame\":3}\n";
}

// ASSETS stands here without quotes, so this is not JSON until writeRecord fills it in. Cases also
// search for the texts 4096 and "prefs":{}, so changing either here means changing those edits.
const std::string kHeader =
    R"({"chromacannon_record":1,"seed":1,"scene":"PathDemo","autoplay":false,"levels":null,"bonuses":false,)"
    R"("frame_seconds":0.01,"device":{"lang":"English","memory_mb":4096,"cpus":4,"dpi":96.0,"screen":"1280x720"},)"
    R"("ads":"house","assets":ASSETS,"prefs":{}})";

// Depth 2 gives [[]]. Depth 100000 gives 200000 characters, well below the 4 MB line limit, so the
// nesting limit is what such a line meets.
std::string nestedArray(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class AbortInputs : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("cc-abort-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        // Cases overwrite files under assets, so they work on a copy and leave the fixtures as
        // they were.
        fs::copy(fs::path(CC_TEST_FIXTURES) / "path_demo", dir_ / "assets", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

struct AbortCase {
    const char* name;
    std::function<std::string(const fs::path& dir)> prepare;  // writes the input, returns the arguments
    const char* env;
    int code;
    // Matched as a substring, so the beginning of a message is enough.
    std::function<std::string(const fs::path& dir)> says;  // a line the run must give on standard error
};

std::string writeRecord(const fs::path& dir, const std::string& header, const std::string& body) {
    std::string h = header;
    // dump() adds the quotes and escapes that the bare placeholder lacks; 6 is the length of
    // ASSETS. A header without the placeholder would make replace throw.
    h.replace(h.find("ASSETS"), 6, nlohmann::json((dir / "assets").string()).dump());
    // The temporary stream closes at the end of this statement, so the record is complete on disk
    // before the game starts.
    std::ofstream(dir / "r.jsonl") << record(h, body);
    return "--headless --replay " + (dir / "r.jsonl").string() + " --data-dir " + (dir / "data").string();
}

// The text is written unchecked, so it may be invalid JSON. --headless is left to the caller,
// which lets the same material be tried with and without it.
std::string withMaterial(const fs::path& dir, const std::string& json) {
    std::ofstream(dir / "assets" / "materials" / "Marker.json") << json;
    return "--verbose --frames 3 --assets " + (dir / "assets").string() + " --data-dir " + (dir / "data").string();
}


TEST_F(AbortInputs, EachGetsAClearLineAndTheGameGoesOn) {
    const std::string okBody = R"({"frame":1,"phase":"down","finger":0,"x":1.0,"y":2.0})";
    const AbortCase cases[] = {
        {"replay header number beyond double",
         [&](const fs::path& d) {
             std::string h = kHeader;
             // The largest double is about 1.8e308, so 1e400 is well-formed JSON text whose value
             // does not fit.
             h.replace(h.find("4096"), 4, "1e400");
             return writeRecord(d, h, okBody);
         },
         "", 2, [](const fs::path& d) { return (d / "r.jsonl").string() + ":1: not a JSON line: not valid JSON"; }},
        {"replay body number beyond double",
         [&](const fs::path& d) { return writeRecord(d, kHeader, R"({"frame":1,"phase":"down","finger":0,"x":1e400,"y":2.0})"); },
         "", 2, [](const fs::path& d) { return (d / "r.jsonl").string() + ":2: not a JSON line: not valid JSON"; }},
        {"replay header nested 100000 deep",
         [&](const fs::path& d) {
             std::string h = kHeader;
             // 10 is the length of "prefs":{}, so the whole empty object is swapped for the nested
             // one.
             h.replace(h.find("\"prefs\":{}"), 10, "\"prefs\":{\"deep\":" + nestedArray(100000) + "}");
             return writeRecord(d, h, okBody);
         },
         "", 2,
         [](const fs::path& d) {
             return (d / "r.jsonl").string() + ":1: not a JSON line: nested deeper than 256 levels";
         }},
        {"replay level end nested 100000 deep",
         [&](const fs::path& d) {
             return writeRecord(d, kHeader, R"({"frame":1,"level_end":{"deep":)" + nestedArray(100000) + "}}");
         },
         "", 2,
         [](const fs::path& d) {
             return (d / "r.jsonl").string() + ":2: not a JSON line: nested deeper than 256 levels";
         }},
        {"replay of a device that never ends a line",
         [](const fs::path& d) { return "--headless --replay /dev/zero --data-dir " + (d / "data").string(); }, "", 2,
         [](const fs::path&) { return std::string("/dev/zero:1: a line longer than 4 MB"); }},
        {"material colour beyond double, headless",
         [](const fs::path& d) { return "--headless " + withMaterial(d, R"({"color": [1e400, 0, 0]})"); }, "", 0,
         [](const fs::path& d) {
             return "Material: " + (d / "assets" / "materials" / "Marker.json").string() + " at /: not valid JSON";
         }},
        {"material colour beyond double, offscreen",
         [](const fs::path& d) {
             return withMaterial(d, R"({"color": [1e400, 0, 0]})") + " --screenshot " + (d / "shot.png").string() +
                    " --screen 64x36";
         },
         "SDL_VIDEODRIVER=offscreen", 0,
         [](const fs::path& d) {
             return "Material: " + (d / "assets" / "materials" / "Marker.json").string() + " at /: not valid JSON";
         }},
        {"picture of 20000 x 20000 as a texture",
         [](const fs::path& d) {
             // copy_file fails if the target exists, so this relies on the directory being fresh.
             fs::copy_file(fs::path(CC_TEST_FIXTURES) / "huge_picture.png", d / "assets" / "huge.png");
             return "--headless " + withMaterial(d, R"({"mainTexture": "huge.png"})");
         },
         "", 0, [](const fs::path&) { return std::string("Picture: refused: a picture of 20000x20000"); }},
        {"clip name of 300 characters",
         [](const fs::path& d) {
             const fs::path scene = d / "assets" / "scenes" / "PathDemo.json";
             nlohmann::json j;
             // The reading stream is closed again after this statement, before the same file is
             // truncated and rewritten below.
             std::ifstream(scene) >> j;
             j["objects"].push_back({{"name", "Noise"},
                                     {"components", {{{"type", "AudioSource"}, {"clip", std::string(300, 'a')},
                                                      {"playOnAwake", true}}}}});
             std::ofstream(scene) << j.dump();
             return "--headless --verbose --frames 3 --assets " + (d / "assets").string() + " --data-dir " +
                    (d / "data").string();
         },
         "", 0, [](const fs::path&) { return "Audio: clip '" + std::string(300, 'a') + "' not found"; }},
    };
    for (const AbortCase& c : cases) {
        // Called again for every case: it deletes the directory first, which removes the previous
        // case's edits.
        SetUp();
        const GameRun r = runGame(c.prepare(dir_), c.env, dir_ / "err.txt");
        EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.err.substr(0, 2000);
        EXPECT_NE(r.err.find(c.says(dir_)), std::string::npos) << c.name << "\n" << r.err.substr(0, 2000);
        // The C++ runtime prints this text when an exception goes uncaught, so it must be absent
        // even where code and message match.
        EXPECT_EQ(r.err.find("terminate called"), std::string::npos) << c.name;
    }
}

}  // namespace
}  // namespace cc::test
