// The levels built on boards, wind, pickups and birds, played by autoplay as the
// README runs it: the whole binary, each from a fresh data folder.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "features/plus_balls.h"
#include "platform/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;

fs::path dataFolder(const std::string& level) {
    return fs::temp_directory_path() / ("cc-feature-" + level + "-" + std::to_string(getpid()));
}

// The level_end lines of a run of `count` levels from `level` on `data` (a fresh folder when not given,
// removed after).
std::vector<nlohmann::json> playLevels(const std::string& level, int count, const fs::path& kept = {},
                                       int seed = 1) {
    const fs::path data = kept.empty() ? dataFolder(level) : kept;
    if (kept.empty()) fs::remove_all(data);
    const std::string cmd = std::string(CC_GAME_BINARY) + " --headless --autoplay --seed " + std::to_string(seed) + " --scene " + level +
                            " --levels " + std::to_string(count) + " --data-dir " + data.string() + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    pclose(p);
    if (kept.empty()) fs::remove_all(data);
    std::vector<nlohmann::json> ends;
    for (size_t at = 0, next; at < out.size(); at = next + 1) {
        next = out.find('\n', at);
        if (next == std::string::npos) next = out.size();
        const nlohmann::json line = nlohmann::json::parse(out.substr(at, next - at), nullptr, false);
        if (line.is_object() && line["event"] == "level_end") ends.push_back(line);
    }
    return ends;
}

// The first level_end line of a run of one level.
nlohmann::json playLevel(const std::string& level, const fs::path& kept = {}, int seed = 1) {
    const std::vector<nlohmann::json> ends = playLevels(level, 1, kept, seed);
    return ends.empty() ? nlohmann::json() : ends.front();
}

class FeatureLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(FeatureLevel, IsWonByAutoplay) {
    const nlohmann::json end = playLevel(GetParam());
    ASSERT_TRUE(end.is_object()) << "no level_end line";
    EXPECT_EQ(end["scene"], GetParam());
    EXPECT_EQ(end["result"], "won") << end.dump();
    // The blown tunnel is won by taking its pickups on the way; the bonus bird
    // of level 26 and the mix are won with or without theirs.
    const std::string level = GetParam();
    if (level == "25") {
        EXPECT_GT(end["pickups"].get<int>(), 0) << end.dump();
    }
}

// The pickups and bonus birds pay once a level: a second visit on the same
// store, with them taken, is still won.
class RevisitedLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(RevisitedLevel, IsWonAgainWithItsPickupsGone) {
    const std::string level = GetParam();
    const fs::path data = dataFolder(level + "-store");
    for (int seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        fs::remove_all(data);
        const nlohmann::json first = playLevel(level, data, seed);
        ASSERT_TRUE(first.is_object()) << "no level_end line";
        EXPECT_EQ(first["result"], "won") << first.dump();
        {
            // What the first visit did not take, a player would have: every pickup of the level is taken.
            auto store = cc::PrefsStore::open((data / "prefs.sqlite").string());
            store->setInt(level + cc::plusBalls::kPickupKeySuffix, 0);
            store->setInt(level + cc::plusBalls::kBirdKeySuffix, 0);
            ASSERT_TRUE(store->waitUntilSaved(std::chrono::seconds(5)));
        }
        const nlohmann::json again = playLevel(level, data, seed);
        ASSERT_TRUE(again.is_object()) << "no level_end line";
        EXPECT_EQ(again["result"], "won") << again.dump();
        EXPECT_EQ(again["pickups"], 0) << again.dump();
    }
    fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Levels, RevisitedLevel, ::testing::Values("25", "26", "27", "34", "36", "38", "40"),
                         [](const auto& info) { return std::string("Level") + info.param; });

// Out of the standing cannon's reach: autoplay buys the walking cannon with
// the first run's coins, and a later run on the same store takes the bought one.
TEST(WalkingCannonLevel, IsWonWithTheWalkingCannonBoughtOnceThenTaken) {
    const fs::path data = dataFolder("39-store");
    fs::remove_all(data);
    const nlohmann::json first = playLevel("39", data);
    ASSERT_TRUE(first.is_object()) << "no level_end line";
    EXPECT_EQ(first["result"], "won") << first.dump();
    EXPECT_EQ(first["cannon"], "walking") << first.dump();
    EXPECT_GT(first["coins_spent"].get<int>(), 0) << first.dump();
    const nlohmann::json again = playLevel("39", data);
    ASSERT_TRUE(again.is_object()) << "no level_end line";
    EXPECT_EQ(again["result"], "won") << again.dump();
    EXPECT_EQ(again["cannon"], "walking") << again.dump();
    EXPECT_EQ(again["coins_spent"], 0) << again.dump();
    fs::remove_all(data);
}

// Taken at the garage, the walking cannon stays for the last level, whose boxes stand on every side of it,
// some behind an explosive.
TEST(WalkingCannonLevel, TheWalkingCannonTakenAtTheGarageWinsTheLastLevelToo) {
    const std::vector<nlohmann::json> ends = playLevels("39", 2);
    ASSERT_EQ(ends.size(), 2u);
    for (const nlohmann::json& end : ends) {
        EXPECT_EQ(end["result"], "won") << end.dump();
        EXPECT_EQ(end["cannon"], "walking") << end.dump();
    }
}

TEST(WalkingCannonLevel, TheLastLevelIsWonWithTheStandingCannonWhenItReaches) {
    const nlohmann::json end = playLevel("40");
    ASSERT_TRUE(end.is_object()) << "no level_end line";
    EXPECT_EQ(end["result"], "won") << end.dump();
    EXPECT_EQ(end["cannon"], "standard") << end.dump();
}

INSTANTIATE_TEST_SUITE_P(Levels, FeatureLevel, ::testing::Values("21", "22", "23", "24", "25", "26", "27", "28", "29", "30",
                                                                   "31", "32", "33", "34", "35", "36", "37", "38"),
                         [](const auto& info) { return std::string("Level") + info.param; });

}  // namespace
