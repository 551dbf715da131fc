// Every level of the build list is won by the perfect autoplay on one seed,
// each level a test case of its own so that they run side by side.
#include <gtest/gtest.h>

#include "support/game_binary.h"

namespace {

using cc::test::GameRun;

class LevelProof : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(LevelProof, WonByThePerfectAutoplayAndPaysNoMoreThanItsOwnBalls) {
    const std::string level = GetParam();
    const auto data = cc::test::freshFolder("proof-" + level);
    const GameRun run =
        cc::test::runGameBinary("--headless --scene " + level + " --autoplay --seed 1 --data-dir " + data.string());
    std::filesystem::remove_all(data);
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    const auto& end = run.lines[0];
    EXPECT_EQ(end["scene"], level);
    EXPECT_EQ(end["result"], "won") << end.dump();
    // The level's own balls: what was fired and is left, less what pickups and birds paid.
    const int paid = end["balls_paid"].get<int>();
    const int own = end["shots"].get<int>() + end["balls_left"].get<int>() - paid;
    EXPECT_GT(own, 0);
    EXPECT_LE(paid, own) << "level " << level << "'s pickups and birds paid " << paid << " balls, more than its own "
                         << own;
}

INSTANTIATE_TEST_SUITE_P(BuildList, LevelProof, ::testing::ValuesIn(cc::test::shippedLevels()),
                         [](const auto& info) { return "Level" + info.param; });
