// Autoplay as the README runs it: the whole binary, from the boot scene
// through the menus, with a fresh data folder.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/prefs_path.h"
#include "platform/prefs/prefs_store.h"

namespace fs = std::filesystem;

namespace {

// One finished run of the game: its exit code, or -1 if the process did not exit normally, and
// each non-empty line of its standard output as parsed JSON, in the order printed.
struct GameRun {
    int code;
    std::vector<nlohmann::json> lines;
};

// Runs the binary through the shell and blocks until it ends. The arguments go in unquoted, so a
// data path with a space would be split in two. Standard error is dropped, which keeps log text
// out of the lines parsed as JSON below.
GameRun runGame(const std::string& args) {
    const std::string cmd = std::string(CC_GAME_BINARY) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // The output is read to its end before this wait; a child still writing to a full pipe would
    // otherwise never finish. The result is a wait status, not an exit code, so it has to be
    // unpacked with the macros below.
    const int status = pclose(p);
    GameRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
    std::istringstream in(out);
    // Blank lines are skipped, but any other line that is not JSON makes the parser throw, which
    // fails the calling test. So the game's standard output must hold nothing but JSON lines.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) r.lines.push_back(nlohmann::json::parse(line));
    return r;
}

}  // namespace

TEST(AutoplayRun, WinsLevelsThroughTheMenusAndTheStoreShowsTheProgress) {
    // The process id keeps test processes running side by side out of each other's stores.
    const fs::path data = fs::temp_directory_path() / ("cc-autoplay-" + std::to_string(getpid()));
    // Process ids are reused, so a folder left by an earlier run that stopped at a failed
    // assertion could still be here, and its progress would upset the counts below.
    fs::remove_all(data);
    const GameRun run = runGame("--headless --autoplay --levels 2 --seed 1 --data-dir " + data.string());
    ASSERT_EQ(run.code, 0);
    // Two level_end lines and the closing run_end. This is an assertion rather than an expectation
    // because the indexing below needs all three lines.
    ASSERT_EQ(run.lines.size(), 3u);
    int coins = 0;
    for (int i = 0; i < 2; ++i) {
        const auto& l = run.lines[static_cast<size_t>(i)];
        EXPECT_EQ(l["event"], "level_end");
        EXPECT_EQ(l["scene"], std::to_string(i + 1));
        EXPECT_EQ(l["result"], "won");
        EXPECT_GE(l["stars"].get<int>(), 1);
        EXPECT_LE(l["stars"].get<int>(), 5);
        EXPECT_EQ(l["coins"], l["stars"]);
        EXPECT_GT(l["shots"].get<int>(), 0);
        coins += l["coins"].get<int>();
    }
    // Compares the whole object, so an extra or missing key in the run_end line fails too, not
    // just a wrong value.
    EXPECT_EQ(run.lines[2], (nlohmann::json{{"event", "run_end"}, {"won", 2}, {"coins", coins}}));

    // A second process reads the store back, so the checks below see what reached the disk and not
    // what the first process held in memory.
    const GameRun prefs = runGame("--print-prefs --data-dir " + data.string());
    ASSERT_EQ(prefs.code, 0);
    ASSERT_EQ(prefs.lines.size(), 1u);
    const auto& store = prefs.lines[0];
    // Winning levels 1 and 2 opens level 3.
    EXPECT_EQ(store["CountLevelsUnlock"], 3);
    EXPECT_EQ(store["1"], run.lines[0]["stars"]);
    EXPECT_EQ(store["2"], run.lines[1]["stars"]);
    // The coins won come on top of 2000. With 5 and 4 stars, for example, coins is 9 and the store
    // must hold 2009.
    EXPECT_EQ(store["CointsPrefs"], 2000 + coins);
    fs::remove_all(data);
}

TEST(AutoplayRun, WinsPhotoLevelsThroughThePhotoMenuAndLeavesTheStandardProgressAlone) {
    const fs::path data = fs::temp_directory_path() / ("cc-autoplay-photo-" + std::to_string(getpid()));
    fs::remove_all(data);
    const GameRun run = runGame("--headless --autoplay --photo-levels 2 --seed 1 --data-dir " + data.string());
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        const auto& l = run.lines[static_cast<size_t>(i)];
        EXPECT_EQ(l["scene"], std::to_string(i + 1) + "_Photo");
        EXPECT_EQ(l["kind"], "photo");
        EXPECT_EQ(l["result"], "won");
        // Nine balls a box: what was fired and what is left.
        EXPECT_EQ((l["shots"].get<int>() + l["balls_left"].get<int>()) % 9, 0);
    }
    EXPECT_EQ(run.lines[2]["won"], 2);
    const GameRun prefs = runGame("--print-prefs --data-dir " + data.string());
    ASSERT_EQ(prefs.lines.size(), 1u);
    const auto& store = prefs.lines[0];
    EXPECT_EQ(store["CountLevelsUnlock_PhotoLevels"], 3);
    EXPECT_EQ(store["1_Photo"], run.lines[0]["stars"]);
    // The standard count may be absent or still 1. The contains test must come first, as indexing
    // a const JSON object by a missing key is undefined.
    EXPECT_FALSE(store.contains("CountLevelsUnlock") && store["CountLevelsUnlock"] != 1);
    EXPECT_FALSE(store.contains("1"));
    fs::remove_all(data);
}

// A kept store with ten levels unlocked opens the level menu scrolled toward the newest; the first
// level's button is then out of sight under the header, and autoplay drags the list to it.
TEST(AutoplayRun, ScrollsTheLevelMenuToALevelOutOfSight) {
    const fs::path data = fs::temp_directory_path() / ("cc-autoplay-kept-" + std::to_string(getpid()));
    fs::remove_all(data);
    // This first run creates the store, with level 1 already won.
    ASSERT_EQ(runGame("--headless --autoplay --levels 1 --seed 1 --data-dir " + data.string()).code, 0);
    // Done between the two runs, while no game process is using the store. Only the unlock count
    // changes; levels 2 to 9 get no results of their own.
    cc::PrefsStore::open(cc::defaultPrefsPath(data.string()))->setInt("CountLevelsUnlock", 10);
    const GameRun run = runGame("--headless --autoplay --levels 2 --seed 1 --seconds 600 --data-dir " + data.string());
    EXPECT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    // Autoplay starts from level 1 although the store already has it as won, so it has to find
    // that button in the scrolled list.
    EXPECT_EQ(run.lines[0]["scene"], "1");
    EXPECT_EQ(run.lines[2]["won"], 2);
    fs::remove_all(data);
}

TEST(AutoplayRun, ASingleLevelEndsWithItsLevelEndLine) {
    const fs::path data = fs::temp_directory_path() / ("cc-autoplay1-" + std::to_string(getpid()));
    const GameRun run = runGame("--headless --scene 1 --autoplay --seed 3 --data-dir " + data.string());
    ASSERT_EQ(run.code, 0);
    // A run started on a scene prints no run_end line, unlike the runs through the menus.
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0]["scene"], "1");
    EXPECT_EQ(run.lines[0]["result"], "won");
    // Every ball is either fired or left: 30 shots, for example, must leave 15 of the 45.
    EXPECT_EQ(run.lines[0]["balls_left"].get<int>() + run.lines[0]["shots"].get<int>(), 45);
    EXPECT_FALSE(run.lines[0].contains("kind")) << "a standard level's line is as it always was";
    fs::remove_all(data);
}

// A slow machine draws a few frames a second and a fast one hundreds; the player's swipe
// is as quick either way. The tunnel of level 25 leaves few balls to spare.
TEST(AutoplayRun, ASlowOrAFastMachineIsPlayedAsWell) {
    // Frame times are in seconds: 0.125 is 8 frames a second, 0.007 about 143. The slow rate is
    // tried with two seeds.
    for (const char* run : {"--frame-time 0.125 --seed 1", "--frame-time 0.125 --seed 4", "--frame-time 0.007 --seed 1"}) {
        SCOPED_TRACE(run);
        // The process id is the same on every pass, so all three share one folder name, and each
        // pass must clear it to start fresh.
        const fs::path data = fs::temp_directory_path() / ("cc-autoplay-frame-" + std::to_string(getpid()));
        fs::remove_all(data);
        const GameRun played = runGame("--headless --scene 25 --autoplay " + std::string(run) + " --data-dir " +
                                       data.string());
        ASSERT_EQ(played.code, 0);
        ASSERT_EQ(played.lines.size(), 1u);
        EXPECT_EQ(played.lines[0]["result"], "won");
        // A bare win is not enough: poor aim at either frame rate would show up first as balls
        // wasted.
        EXPECT_GE(played.lines[0]["balls_left"].get<int>(), 10);
        fs::remove_all(data);
    }
}

// The colour-blind marks change pictures only: the same seed plays the same game with them.
TEST(AutoplayRun, ColourMarksChangeNothingInTheGame) {
    std::vector<nlohmann::json> ends;
    for (bool marks : {false, true}) {
        const fs::path data =
            fs::temp_directory_path() / ("cc-marks-" + std::to_string(marks) + "-" + std::to_string(getpid()));
        fs::remove_all(data);
        // The preference is written before the game has ever run here, so the test makes the
        // folder itself.
        fs::create_directories(data);
        cc::PrefsStore::open(cc::defaultPrefsPath(data.string()))->setInt("Display.ColourMarks", marks ? 1 : 0);
        const GameRun run = runGame("--headless --scene 3 --autoplay --seed 1 --data-dir " + data.string());
        ASSERT_EQ(run.code, 0);
        ASSERT_EQ(run.lines.size(), 1u);
        ends.push_back(run.lines[0]);
        const GameRun prefs = runGame("--print-prefs --data-dir " + data.string());
        ASSERT_EQ(prefs.lines.size(), 1u);
        // The setting is still in the store after the game, so the two runs did differ in it.
        EXPECT_EQ(prefs.lines[0]["Display.ColourMarks"], marks ? 1 : 0);
        fs::remove_all(data);
    }
    // Two runs that failed in the same way would also compare equal, so the win is checked first.
    EXPECT_EQ(ends[0]["event"], "level_end");
    EXPECT_EQ(ends[0]["result"], "won");
    // The whole line is compared, so any difference in shots, balls left or time counts as a
    // change in the game.
    EXPECT_EQ(ends[0], ends[1]);
}

// A level of box piles with a standing bomb at the foot of each: autoplay sets
// both off, and its level_end line counts them.
TEST(AutoplayRun, TheBombsSetOffAreCountedInTheLevelEndLine) {
    const fs::path data = fs::temp_directory_path() / ("cc-autoplay-bombs-" + std::to_string(getpid()));
    fs::remove_all(data);
    const GameRun run = runGame("--headless --scene 14 --autoplay --seed 1 --data-dir " + data.string());
    // The run's output is already in memory, so the folder can go before the assertions, and a
    // failure leaves nothing behind.
    fs::remove_all(data);
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0]["result"], "won");
    EXPECT_EQ(run.lines[0]["bombs"], 2);
}

// With --bonuses a big level starts with fast fire: one unit spent, fewer balls.
TEST(AutoplayRun, WithBonusesFastFireSavesBallsAndSpendsOneUnit) {
    const fs::path data = fs::temp_directory_path() / ("cc-autoplay-bonus-" + std::to_string(getpid()));
    std::map<bool, nlohmann::json> ends;
    // The order matters: the run with bonuses comes last, and its folder is not removed at the end
    // of the pass, so the store printed after the loop is the one it left.
    for (const bool bonuses : {false, true}) {
        fs::remove_all(data);
        const GameRun run = runGame("--headless --scene 5 --autoplay --seed 1 --data-dir " + data.string() +
                                    (bonuses ? " --bonuses" : ""));
        ASSERT_EQ(run.code, 0);
        ASSERT_EQ(run.lines.size(), 1u);
        ends[bonuses] = run.lines[0];
        EXPECT_EQ(run.lines[0]["result"], "won");
        // The line must list the bonus even when none was used, with a count of 0.
        EXPECT_EQ(run.lines[0]["bonuses"]["ButtonFrequencyBalls"], bonuses ? 1 : 0);
        // No coins are spent in either run, so the unit used comes from stock and is not bought.
        EXPECT_EQ(run.lines[0]["coins_spent"], 0);
    }
    EXPECT_GT(ends[true]["balls_left"].get<int>(), ends[false]["balls_left"].get<int>());
    const GameRun prefs = runGame("--print-prefs --data-dir " + data.string());
    ASSERT_EQ(prefs.lines.size(), 1u);
    // One unit spent and one left; the laser, which this run does not use, still has its two.
    EXPECT_EQ(prefs.lines[0]["ButtonFrequencyBalls"], 1);
    EXPECT_EQ(prefs.lines[0]["ButtonLaser"], 2);
    fs::remove_all(data);
}
