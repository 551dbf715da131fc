// Autoplay with bonuses, in process: it presses fast fire and the bomb through
// the touch list, watches an offered video to its end when the stock is
// empty, and shoots the bombs worth a ball.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/level_report.h"
#include "bonuses/bomb_bonus.h"
#include "bonuses/special_ball_pickups.h"
#include "bonuses/standing_bomb.h"
#include "bonuses/bonus_fixture.h"
#include "bonuses/bonus_timer.h"
#include "platform/prefs/prefs_store.h"
#include "shooting/level_fixture.h"
#include "shooting/pool_balls.h"
#include "support/scripted_ads.h"

namespace cc::test {
namespace {

void play(Harness& h, Autoplayer& player, double seconds) {
    const double until = h.engine().time().realTime + seconds;
    while (h.engine().time().realTime < until) {
        player.beforeFrame();
        h.step();
    }
}

TEST(AutoplayBonuses, FastFireIsPressedAtTheStartOfABigLevelAndCounted) {
    Harness h(gameAssets());
    loadBonusLevel(h, 12);
    Autoplayer player(h.engine(), true);
    play(h, player, 3.0);
    EXPECT_EQ(h.prefs().getInt("ButtonFrequencyBalls"), 1);
    EXPECT_FLOAT_EQ(poolBalls::BallsFrequency, 0.05f);
    EXPECT_EQ(player.bonusesUsed().at("ButtonFrequencyBalls"), 1);
    EXPECT_EQ(player.bonusesUsed().at("ButtonLaser"), 0);
}

// Moving boxes call for the freeze, a level of walls for the laser; both are
// pressed through the touch list and counted once their unit is gone.
TEST(AutoplayBonuses, TheFreezeHoldsMovingBoxesAndTheLaserCutsABigLevel) {
    struct Case {
        const char* scene;
        const char* key;
    } cases[] = {{"19", "ButtonStopMovingObjects"}, {"20", "ButtonLaser"}};
    for (const Case& c : cases) {
        Harness h(gameAssets());
        h.load(c.scene);
        Autoplayer player(h.engine(), true);
        play(h, player, 3.0);
        EXPECT_EQ(player.bonusesUsed().at(c.key), 1) << c.scene;
        EXPECT_EQ(h.prefs().getInt(c.key), 1) << c.scene;
    }
}

TEST(AutoplayBonuses, WithoutTheSwitchNoBonusIsPressed) {
    Harness h(gameAssets());
    loadBonusLevel(h, 12);
    Autoplayer player(h.engine());
    play(h, player, 3.0);
    EXPECT_EQ(h.prefs().getInt("ButtonFrequencyBalls"), 2);
    EXPECT_EQ(player.bonusesUsed().at("ButtonFrequencyBalls"), 0);
}

TEST(AutoplayBonuses, AnEmptyStockThatOffersAVideoIsToppedUpByWatchingIt) {
    Harness h(gameAssets());
    ScriptedAds ads;
    ads.ready = {"video", "rewardedVideo"};
    ads.contentShowable["rewardedVideo"] = true;
    h.prefs().setInt("ButtonFrequencyBalls", 0);
    ButtonBonus_Count::AdvertisingShowInt = 2;  // the empty button offers a video
    loadBonusLevel(h, 12);
    Autoplayer player(h.engine(), true);
    play(h, player, 2.0);
    ASSERT_EQ(ads.shown, std::vector<std::string>{"rewardedVideo"});
    ads.finish(ShowResult::Finished);
    play(h, player, 0.1);
    EXPECT_TRUE(bonusChild(h, "ButtonFrequencyBalls", ButtonBonus_Count::kRewardChild).activeSelf());
    // The unit it earned goes on fast fire at once: the level is still big.
    play(h, player, 1.5);
    EXPECT_EQ(player.bonusesUsed().at("ButtonFrequencyBalls"), 1);
    EXPECT_EQ(h.prefs().getInt("ButtonFrequencyBalls"), 0);
    EXPECT_EQ(ads.shown.size(), 1u);
}

// A pickup floating aside of the stream is worth a few balls: autoplay turns
// to it and the level's end line counts it.
TEST(AutoplayBonuses, APickupInReachIsShotAndCountedAtTheLevelEnd) {
    Harness h(gameAssets());
    std::string level = rigLevel(12);
    level.insert(level.size() - 2, R"(, {"template": "pickup_one_colour", "name": "Pickup", "position": [-3, 2.4, -7.5]})");
    h.loadString(level, "1");
    LevelWatch watch(h.engine());
    Autoplayer player(h.engine());
    auto* pickup = h.engine().find("Pickup")->getComponent<ActivateBonusBalls>();
    for (int i = 0; i < 1000 && pickup->OneShot; ++i) {
        player.beforeFrame();
        h.step();
    }
    EXPECT_FALSE(pickup->OneShot) << "the pickup went unhit";
    EXPECT_EQ(nlohmann::json::parse(watch.report("lost"))["pickups"], 1);
}

TEST(AutoplayBonuses, ACrowdedLevelGetsTheOneColourBallAndTheSpecialBalls) {
    Harness h(gameAssets());
    loadBonusLevel(h, 24);
    Autoplayer player(h.engine(), true);
    play(h, player, 30.0);
    EXPECT_EQ(player.bonusesUsed().at("DestructOneColor"), 1);
    EXPECT_EQ(player.bonusesUsed().at("ButtonDestructAllBoxes"), 1);
    EXPECT_EQ(h.prefs().getInt("DestructOneColor"), 1);
    EXPECT_EQ(h.prefs().getInt("ButtonDestructAllBoxes"), 1);
}

// A bomb among many boxes is worth a ball of any colour and is counted once
// set off; with bonuses one bonus bomb goes into a crowd of boxes.
TEST(AutoplayBombs, ABombAmongManyBoxesIsShotAndCountedOnce) {
    for (int boxesAround : {6, 2}) {
        SCOPED_TRACE(boxesAround);
        Harness h(gameAssets());
        // Boxes of one colour beside a bomb, off the stream's way and out of the line to the boxes.
        std::string kids;
        for (int i = 0; i < boxesAround; ++i)
            kids += std::string(i ? "," : "") + R"({"template": "box_red", "position": [)" +
                    std::to_string(-7.6 + 1.04 * (i % 3)) + ", " + std::to_string(0.5 + 1.002 * (i / 3)) + ", -15.5]}";
        h.loadString(R"({"objects": [{"template": "standard_level", "overrides": [
            {"path": "allBoxes/#0", "children": [)" + kids + R"(]},
            {"path": "allBoxes/#2", "children": [{"template": "box_blue", "position": [9, 0.5, -26]}]}]},
            {"template": "bomb", "name": "Bomb", "position": [-4.1, 0.65, -15.5]}]})",
                     "1");
        Autoplayer player(h.engine());
        play(h, player, 6.0);
        EXPECT_EQ(bomb::SetOffCount, boxesAround >= 4 ? 1 : 0);
        play(h, player, 4.0);
        EXPECT_EQ(bomb::SetOffCount, boxesAround >= 4 ? 1 : 0);
    }
}

TEST(AutoplayBombs, WithBonusesOneBonusBombIsThrownIntoACrowdOfBoxes) {
    Harness h(gameAssets());
    h.load("16");
    Autoplayer player(h.engine(), true);
    play(h, player, 12.0);
    EXPECT_EQ(player.bonusesUsed().at("ButtonBomb"), 1);
    EXPECT_EQ(h.prefs().getInt("ButtonBomb"), 1);
    EXPECT_FALSE(ShotBonus::StartBonusShot);
}

}  // namespace
}  // namespace cc::test
