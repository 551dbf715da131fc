// Recording a run and playing it back through the whole binary: the same
// level_end lines from the same input, a store of its own, and one clear line
// for a record that cannot be played.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int code;
    std::string out;  // standard output only
    std::string err;
};

GameRun runGame(const std::string& args, const std::string& env = "") {
    const fs::path errFile = fs::temp_directory_path() / ("cc-replay-err-" + std::to_string(getpid()));
    const std::string cmd = env + " " + std::string(CC_GAME_BINARY) + " " + args + " 2>" + errFile.string();
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    std::ifstream errIn(errFile);
    std::stringstream err;
    err << errIn.rdbuf();
    fs::remove(errFile);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err.str()};
}

class Replay : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("cc-replay-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::vector<std::string> readLines(const std::string& file) const {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    void writeLines(const std::string& file, const std::vector<std::string>& lines) const {
        std::ofstream out(file);
        for (const auto& line : lines) out << line << '\n';
    }

    fs::path dir_;
};

int linesWith(const std::string& text, const std::string& what) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.find(what) != std::string::npos;
    return n;
}

}  // namespace

// A whole run from the boot scene: menus, two levels, the next-level button.
// The replay plays in a scratch folder and leaves the player's folder alone.
TEST_F(Replay, TwoLevelAutoplayRunReplaysToTheSameLines) {
    const std::string record = path("run.jsonl");
    GameRun recorded = runGame("--headless --autoplay --levels 2 --seed 1 --data-dir " + path("player") +
                               " --record " + record);
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    ASSERT_EQ(linesWith(recorded.out, "\"event\":\"level_end\""), 2) << recorded.out;
    ASSERT_EQ(linesWith(recorded.out, "\"event\":\"run_end\""), 1) << recorded.out;
    // Taps in the menus and drags in the levels all went into the record.
    const std::vector<std::string> lines = readLines(record);
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    EXPECT_GT(linesWith(all, "\"phase\":\"move\""), 10);
    EXPECT_GT(linesWith(all, "\"finger\":5"), 2) << "menu taps";
    EXPECT_EQ(linesWith(all, "\"level_end\":"), 2);

    const std::string playerStore = runGame("--print-prefs --data-dir " + path("player")).out;
    GameRun replayed = runGame("--headless --replay " + record, "XDG_DATA_HOME=" + path("xdg"));
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
    EXPECT_EQ(runGame("--print-prefs --data-dir " + path("player")).out, playerStore);
    EXPECT_FALSE(fs::exists(path("xdg") + "/ChromaCannon/ChromaCannon/prefs.sqlite"));
}

// The replay starts from the recorded store, not from the progress of the
// folder it plays into, and leaves that folder as the recorded run left its own.
// With bonuses, the units used are counted from the stock, as autoplay counts them.
TEST_F(Replay, SingleLevelReplayStartsFromTheRecordedStore) {
    for (const std::string run : {"--scene 10 --autoplay --seed 1", "--scene 10 --autoplay --bonuses --seed 1"}) {
        SCOPED_TRACE(run);
        fs::remove_all(path("player"));
        fs::remove_all(path("other"));
        const std::string record = path("level.jsonl");
        // Progress before the recorded run: a level already won.
        ASSERT_EQ(runGame("--headless --scene 1 --autoplay --seed 3 --data-dir " + path("player")).code, 0);
        GameRun recorded = runGame("--headless " + run + " --data-dir " + path("player") + " --record " + record);
        ASSERT_EQ(recorded.code, 0) << recorded.err;
        ASSERT_EQ(linesWith(recorded.out, "\"event\":\"level_end\""), 1) << recorded.out;

        // A folder with other progress: the replay overwrites it with the record's store.
        ASSERT_EQ(runGame("--headless --scene 2 --autoplay --seed 2 --data-dir " + path("other")).code, 0);
        GameRun replayed = runGame("--headless --replay " + record + " --data-dir " + path("other"));
        EXPECT_EQ(replayed.code, 0) << replayed.err;
        EXPECT_EQ(replayed.out, recorded.out);
        EXPECT_EQ(runGame("--print-prefs --data-dir " + path("other")).out,
                  runGame("--print-prefs --data-dir " + path("player")).out);
    }
    EXPECT_NE(readLines(path("level.jsonl")).front().find("\"bonuses\":true"), std::string::npos);
}

// A run made as a slow or a fast machine plays keeps its frame in the record, and the
// replay plays at that frame to the same end.
TEST_F(Replay, ARunOnAnotherFrameReplaysOnIt) {
    struct Case {
        const char* frame;
        double seconds;
    };
    std::vector<uint64_t> endFrames;
    for (Case c : {Case{"0.125", 0.125}, Case{"0.007", 0.007}}) {
        SCOPED_TRACE(c.frame);
        const std::string record = path(std::string("frame-") + c.frame + ".jsonl");
        GameRun recorded = runGame("--headless --scene 2 --autoplay --seed 1 --frame-time " + std::string(c.frame) +
                                   " --data-dir " + path(std::string("d") + c.frame) + " --record " + record);
        ASSERT_EQ(recorded.code, 0) << recorded.err;
        ASSERT_EQ(linesWith(recorded.out, "\"result\":\"won\""), 1) << recorded.out;
        const std::vector<std::string> lines = readLines(record);
        EXPECT_EQ(nlohmann::json::parse(lines.front())["frame_seconds"].get<double>(), c.seconds);
        for (const auto& l : lines)
            if (l.find("\"level_end\":") != std::string::npos) endFrames.push_back(nlohmann::json::parse(l)["frame"]);
        GameRun replayed = runGame("--headless --replay " + record);
        EXPECT_EQ(replayed.code, 0) << replayed.err;
        EXPECT_EQ(replayed.out, recorded.out);
    }
    // The same level takes about as long in game time, so many more short frames.
    ASSERT_EQ(endFrames.size(), 2u);
    EXPECT_GT(endFrames[1], endFrames[0] * 10);
}

// The bombs a level's end counts are counted by the game, not by autoplay,
// so a replay reports the same ones.
TEST_F(Replay, ALevelWithBombsReplaysWithTheSameBombsSetOff) {
    const std::string record = path("bombs.jsonl");
    GameRun recorded = runGame("--headless --scene 14 --autoplay --seed 1 --data-dir " + path("d") + " --record " + record);
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    EXPECT_EQ(recorded.out.find("\"bombs\":0,"), std::string::npos) << recorded.out;
    GameRun replayed = runGame("--headless --replay " + record);
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
}

// The replay plays the record's input, not a planner of its own: without the
// drags the level ends elsewhere, and a changed level end is caught.
TEST_F(Replay, ARecordTheGameNoLongerFollowsIsReportedAsDiverged) {
    const std::string record = path("level.jsonl");
    ASSERT_EQ(runGame("--headless --scene 3 --autoplay --seed 1 --data-dir " + path("d") + " --record " + record).code, 0);
    const std::vector<std::string> lines = readLines(record);
    size_t endLine = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("\"level_end\":") != std::string::npos) endLine = i;
    ASSERT_GT(endLine, 0u);

    std::vector<std::string> withoutDrags;
    for (const auto& l : lines)
        if (l.find("\"phase\":\"move\"") == std::string::npos) withoutDrags.push_back(l);
    writeLines(path("nodrags.jsonl"), withoutDrags);

    std::vector<std::string> laterEnd = lines;
    nlohmann::ordered_json end = nlohmann::ordered_json::parse(lines[endLine]);
    end["frame"] = end["frame"].get<uint64_t>() + 7;
    laterEnd[endLine] = end.dump();
    writeLines(path("later.jsonl"), laterEnd);

    for (const std::string& bad : {path("nodrags.jsonl"), path("later.jsonl")}) {
        GameRun r = runGame("--headless --replay " + bad);
        EXPECT_EQ(r.code, 6) << bad << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(bad + ":"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("the replay diverged"), std::string::npos) << r.err;
    }
}

// Records that cannot be played: one line naming the file and the line.
TEST_F(Replay, ABadRecordGetsOneLineNamingTheFileAndLine) {
    const std::string good = path("good.jsonl");
    ASSERT_EQ(runGame("--headless --frames 20 --assets " + cc::test::fixtureAssets() + " --data-dir " + path("d") +
                      " --record " + good)
                  .code,
              0);
    const std::vector<std::string> lines = readLines(good);
    ASSERT_GE(lines.size(), 2u);
    nlohmann::ordered_json header = nlohmann::ordered_json::parse(lines[0]);
    GameRun plays = runGame("--headless --replay " + good);
    ASSERT_EQ(plays.code, 0) << plays.err;

    auto withHeader = [&](const char* field, const nlohmann::ordered_json& value) {
        nlohmann::ordered_json h = header;
        h[field] = value;
        std::vector<std::string> out = lines;
        out[0] = h.dump();
        return out;
    };
    std::vector<std::string> notJson = lines;
    notJson.insert(notJson.begin() + 1, "{\"frame\": 3, \"phase\":");
    std::vector<std::string> badPhase = lines;
    badPhase.insert(badPhase.begin() + 1, R"({"frame":3,"phase":"hover","finger":0,"x":1.0,"y":2.0})");
    std::vector<std::string> backwards = lines;
    backwards.insert(backwards.begin() + 1, R"({"frame":9,"phase":"down","finger":0,"x":1.0,"y":2.0})");
    backwards.insert(backwards.begin() + 2, R"({"frame":4,"phase":"up","finger":0,"x":1.0,"y":2.0})");
    std::vector<std::string> cutShort(lines.begin(), lines.end() - 1);
    std::vector<std::string> noSeed = lines;
    nlohmann::ordered_json h = header;
    h.erase("seed");
    noSeed[0] = h.dump();

    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::string message;  // after "chromacannon: FILE"
    } cases[] = {
        {"not-json", notJson, ":2: not a JSON line"},
        {"bad-phase", badPhase, ":2: unknown phase \"hover\""},
        {"backwards", backwards, ":3: frame 4 comes after frame 9"},
        {"cut-short", cutShort, ":" + std::to_string(lines.size()) + ": the record stops before its end line (cut short?)"},
        {"version", withHeader("chromacannon_record", 2), ":1: a record of format version 2; this game reads version 1"},
        {"no-seed", noSeed, ":1: no \"seed\""},
        {"unknown-scene", withHeader("scene", "Nowhere"), ":1: unknown scene \"Nowhere\""},
        {"frame", withHeader("frame_seconds", 2), ":1: \"frame_seconds\" is 2, not a frame from 1/240 to 1/4 s"},
        {"empty", {}, ":0: an empty file, no header"},
    };
    for (const auto& c : cases) {
        const std::string file = path(std::string(c.name) + ".jsonl");
        writeLines(file, c.lines);
        GameRun r = runGame("--headless --replay " + file);
        EXPECT_EQ(r.code, 2) << c.name;
        EXPECT_EQ(r.err, "chromacannon: " + file + c.message + "\n") << c.name;
        EXPECT_EQ(r.out, "") << c.name;
    }
    GameRun missing = runGame("--headless --replay " + path("nowhere.jsonl"));
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.err, "chromacannon: " + path("nowhere.jsonl") + ": cannot read the record\n");
}
