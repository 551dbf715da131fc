// Fast fire on the real level rig: the button's press, the 15 real seconds
// with no ball spent, the hold while the update-control object is off, and
// pickups that must outlast an earlier bonus.
#include <gtest/gtest.h>

#include "bonuses/bonus_fixture.h"
#include "bonuses/bonus_timer.h"
#include "bonuses/fast_fire.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "presentation/canvas_control.h"
#include "shooting/pool_balls.h"
#include "shooting/update_control.h"

namespace cc::test {
namespace {

void pressFastFire(Harness& h) {
    h.stepSeconds(2.0);  // firing has begun and the stock button has refreshed
    ASSERT_TRUE(bonusButton(h, "ButtonFrequencyBalls").isInteractable());
    h.tap(bonusPath("ButtonFrequencyBalls"));
}

TEST(FastFire, ThePressFiresEveryFiftiethOfASecondWithoutSpendingForFifteenRealSeconds) {
    Harness h(gameAssets());
    loadBonusLevel(h, 40);
    pressFastFire(h);
    EXPECT_EQ(h.prefs().getInt("ButtonFrequencyBalls"), 1);
    EXPECT_FLOAT_EQ(poolBalls::BallsFrequency, 0.05f);
    EXPECT_FALSE(poolBalls::BallsCountBool);
    const int balls = poolBalls::BallsCount;
    Text& counter = *CanvasControl::GetTextBallsCount.get();
    EXPECT_EQ(counter.text, std::to_string(balls));
    const double pressedAt = h.engine().time().realTime;
    while (TimerControl::timer > 0 && h.engine().time().realTime - pressedAt < 20) {
        h.step();
        ASSERT_EQ(poolBalls::BallsCount, balls) << "at " << h.engine().time().realTime - pressedAt << " s";
    }
    EXPECT_NEAR(h.engine().time().realTime - pressedAt, 15.0, 0.05);
    h.step();
    EXPECT_FLOAT_EQ(poolBalls::BallsFrequency, 0.21f);
    EXPECT_TRUE(poolBalls::BallsCountBool);
    EXPECT_FALSE(h.obj(bonusPath("ButtonFrequencyBalls")).getComponent<FrequencyBallsButton>()->enabled());
    h.stepSeconds(1.05);
    EXPECT_TRUE(bonusButton(h, "ButtonFrequencyBalls").isInteractable());
    h.stepSeconds(1.0);
    EXPECT_LT(poolBalls::BallsCount, balls);
    // The counter follows the balls again.
    EXPECT_EQ(counter.text, std::to_string(poolBalls::BallsCount.get()));
}

TEST(FastFire, TheTimerHoldsWhileTheUpdateControlObjectIsOff) {
    Harness h(gameAssets());
    loadBonusLevel(h, 40);
    pressFastFire(h);
    h.stepSeconds(3.5);
    const int left = TimerControl::timer;
    EXPECT_EQ(left, 12);
    // As a bomb shot does: firing is held.
    SetactiveUpdateControl::UpdateEnableBool = false;
    SetactiveUpdateControl::ActivateUpdateControlFunc(false);
    h.stepSeconds(6.0);
    EXPECT_EQ(TimerControl::timer, left);
    EXPECT_FLOAT_EQ(poolBalls::BallsFrequency, 0.05f);
    SetactiveUpdateControl::UpdateEnableBool = true;
    SetactiveUpdateControl::ActivateUpdateControlFunc(true);
    h.stepSeconds(2.05);
    EXPECT_EQ(TimerControl::timer, left - 2);
}

// A pickup the stream hits starts fast fire; an unhit one must not read the
// 0 an earlier bonus left in the timer as the end of its own fast fire.
TEST(FastFire, APickupStartsFastFireAndOutlastsAnEarlierBonus) {
    Harness h(gameAssets());
    TimerControl::timer = 0;  // a bonus ran out in an earlier level
    // Straight ahead of the cannon, where the first balls fly.
    std::string level = rigLevel(20);
    level.insert(level.size() - 2, R"(, {"name": "FastFire", "position": [0, 2.0, -6],
        "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "FastFirePickup"},
                       {"type": "SphereCollider", "radius": 1.5},
                       {"type": "StartSpecialBallFrequency"}],
        "children": [{"name": "Glow"}, {"name": "Burst", "active": false}]})");
    h.loadString(level, "1");
    h.step(5);
    GameObject* pickup = h.engine().find("FastFire");
    ASSERT_NE(pickup, nullptr);
    auto* behaviour = pickup->getComponent<StartSpecialBallFrequency>();
    for (int i = 0; i < 600 && behaviour->oneToch; ++i) h.step();
    ASSERT_FALSE(behaviour->oneToch) << "no ball reached the pickup";
    EXPECT_FLOAT_EQ(poolBalls::BallsFrequency, 0.05f);
    EXPECT_EQ(TimerControl::timer, 15);
    EXPECT_TRUE(pickup->child(1)->activeSelf());
    h.stepSeconds(1.05);
    EXPECT_FALSE(pickup->activeSelf());
}

}  // namespace
}  // namespace cc::test
