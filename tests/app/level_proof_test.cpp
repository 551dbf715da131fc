// Every level of the build list is won by the perfect autoplay on one seed,
// each level a test case of its own so that they run side by side; a level
// with a golden bird, which pays on every hit, on more seeds.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/game_binary.h"
#include "support/harness.h"

namespace {

using cc::test::GameRun;

class LevelProof : public ::testing::TestWithParam<std::string> {};
class BonusBirdProof : public ::testing::TestWithParam<std::string> {};

// The level played by the perfect autoplay from a fresh store: won, and its pickups and birds paid
// no more than its own balls.
void expectWonWithinItsOwnBalls(const std::string& level, int seed) {
    const auto data = cc::test::freshFolder("proof-" + level + "-" + std::to_string(seed));
    const GameRun run = cc::test::runGameBinary("--headless --scene " + level + " --autoplay --seed " +
                                                std::to_string(seed) + " --data-dir " + data.string());
    std::filesystem::remove_all(data);
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    const auto& end = run.lines[0];
    EXPECT_EQ(end["scene"], level);
    EXPECT_EQ(end["result"], "won") << "seed " << seed << ": " << end.dump();
    // The level's own balls: what was fired and is left, less what pickups and birds paid.
    const int paid = end["balls_paid"].get<int>();
    const int own = end["shots"].get<int>() + end["balls_left"].get<int>() - paid;
    EXPECT_GT(own, 0);
    EXPECT_LE(paid, own) << "level " << level << " on seed " << seed << ": its pickups and birds paid " << paid
                         << " balls, more than its own " << own;
}

std::vector<std::string> bonusBirdLevels() {
    std::vector<std::string> out;
    for (const std::string& level : cc::test::shippedLevels()) {
        std::ifstream in(cc::test::gameAssets() + "/scenes/" + level + ".json");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("\"bonus_bird\"") != std::string::npos) out.push_back(level);
    }
    return out;
}

}  // namespace

TEST_P(LevelProof, WonByThePerfectAutoplayAndPaysNoMoreThanItsOwnBalls) { expectWonWithinItsOwnBalls(GetParam(), 1); }

// With balls to spare the boxes are the aim: a bird that keeps paying is not shot at for ever.
TEST_P(BonusBirdProof, PaysNoMoreThanItsOwnBallsOnMoreSeeds) {
    for (const int seed : {2, 3, 4, 5}) expectWonWithinItsOwnBalls(GetParam(), seed);
}

INSTANTIATE_TEST_SUITE_P(BuildList, LevelProof, ::testing::ValuesIn(cc::test::shippedLevels()),
                         [](const auto& info) { return "Level" + info.param; });
INSTANTIATE_TEST_SUITE_P(BuildList, BonusBirdProof, ::testing::ValuesIn(bonusBirdLevels()),
                         [](const auto& info) { return "Level" + info.param; });
