// The firing rhythms run on the game clock: the same level fires as many balls per game
// second on a slow machine as on a fast one, in the plain stream, fast fire, the special
// stream and the bird levels' fire button.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bonuses/bonus_fixture.h"
#include "bonuses/bonus_timer.h"
#include "bonuses/special_balls.h"
#include "features/pool_balls_birds_level.h"
#include "platform/core/engine.h"
#include "platform/core/rhythm.h"
#include "shooting/boxes_count.h"
#include "shooting/pool_balls.h"
#include "support/harness.h"

namespace cc::test {
namespace {

TEST(Rhythm, EachDueTimeIsTheLastPlusTheIntervalAndMissedBeatsAreNotMadeUp) {
    Rhythm r;
    EXPECT_FALSE(r.take(5.0, 0.5)) << "not started";
    r.start(1.0, 0.2);
    EXPECT_FALSE(r.take(1.18, 0.5));
    // Noticed late: the next beat still counts from when this one was due.
    EXPECT_TRUE(r.take(1.3, 0.5));
    EXPECT_FALSE(r.take(1.3, 0.5)) << "one beat, taken once";
    EXPECT_DOUBLE_EQ(r.due(), 1.7);
    EXPECT_TRUE(r.take(1.7, 0.5)) << "a step that lands on the due time takes it";
    // Nobody asked for three beats (a held cannon): one is taken, then the step goes on.
    EXPECT_TRUE(r.take(3.9, 0.5));
    EXPECT_FALSE(r.take(4.0, 0.5));
    EXPECT_DOUBLE_EQ(r.due(), 4.2);
    r.stop();
    EXPECT_FALSE(r.take(9.0, 0.5));
}

// Frames of `fps` until `seconds` of game time have passed.
void playFor(Harness& h, double seconds) {
    const double end = h.engine().time().time + seconds - 1e-9;
    while (h.engine().time().time < end) h.step();
}

TEST(FiringRhythm, LevelTwoFiresAsManyBallsInTenGameSecondsAtAnyFrameRate) {
    std::vector<int> fired;
    for (int fps : {4, 8, 30, 60, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " frames a second");
        Harness h(gameAssets());
        h.frameSeconds = 1.0 / fps;
        h.load("2");
        playFor(h, 10.0);
        const poolBalls* pool = poolBalls::GetPoolBalls.get().get();
        ASSERT_NE(pool, nullptr);
        ASSERT_GT(BoxesCount::_BoxesCount, 0) << "the level must outlast the count";
        fired.push_back(pool->launched());
        // Settling for 1.5 s, the first ball 0.21 s later, then one every 0.218 s on the
        // grid of 0.02 s physics steps.
        EXPECT_NEAR(fired.back(), (10.0 - 1.71) / 0.218, 1.0);
    }
    for (int n : fired) EXPECT_LE(std::abs(n - fired.front()), 1);
}

// Every rhythm the bonuses and the bird levels bring keeps its rate on a slow machine.
TEST(FiringRhythm, FastFireTheSpecialStreamAndTheBirdButtonKeepTheirRateAtAnyFrameRate) {
    const char* kFireButton = "StandardLevel/Canvas/ButtonsPanel/InGameButtons/BirdFireButton";
    struct Case {
        const char* name;
        std::function<void(Harness&)> begin;  // through the touch list, then time to take the new rate
        std::function<int(Harness&)> launched;
        double interval;
    };
    // The bonus button's press once the rig's stream runs, and time for the bonus to take over.
    auto pressBonus = [](const char* key, double settle) {
        return [key, settle](Harness& h) {
            loadBonusLevel(h, 40);
            h.stepSeconds(2.0);
            h.tap(bonusPath(key));
            playFor(h, settle);
        };
    };
    const Case cases[] = {
        {"fast fire", pressBonus("ButtonFrequencyBalls", 0.5),
         [](Harness&) { return poolBalls::GetPoolBalls.get()->launched(); }, 0.05 + 0.008},
        {"special stream", pressBonus("ButtonDestructAllBoxes", 1.0),
         [](Harness&) { return PoolSpecialBalls::GetPoolSpecialBalls.get()->launched(); }, 0.5},
        {"bird fire button",
         [kFireButton](Harness& h) {
             h.load("35");
             h.stepSeconds(2.0);
             h.touchDown(7, h.screenPointOf(kFireButton));
             playFor(h, 0.5);
         },
         [kFireButton](Harness& h) { return h.obj(kFireButton).getComponent<PoolBallsBirdsLevel>()->launched(); },
         0.2 + 0.008},
    };
    for (const Case& c : cases)
        for (int fps : {8, 30, 60, 144}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(fps) + " frames a second");
            Harness h(gameAssets(), 3);
            h.frameSeconds = 1.0 / fps;
            c.begin(h);
            const int before = c.launched(h);
            const double from = h.engine().time().time;
            playFor(h, 5.0);
            const double seconds = h.engine().time().time - from;
            EXPECT_NEAR(c.launched(h) - before, seconds / c.interval, 1.0);
        }
}

// A whole bonus, from the press to the timer's last tick, is worth as many balls anywhere.
TEST(FiringRhythm, AWholeFastFireFiresAsManyBallsAtAnyFrameRate) {
    std::vector<int> fired;
    for (int fps : {8, 30, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " frames a second");
        Harness h(gameAssets(), 3);
        h.frameSeconds = 1.0 / fps;
        loadBonusLevel(h, 40);
        h.stepSeconds(2.0);
        h.tap(bonusPath("ButtonFrequencyBalls"));
        const int before = poolBalls::GetPoolBalls.get()->launched();
        playFor(h, 0.5);
        ASSERT_GT(TimerControl::timer, 0);
        for (int frame = 0; frame < 20 * fps && TimerControl::timer > 0; ++frame) h.step();
        ASSERT_EQ(TimerControl::timer, 0);
        fired.push_back(poolBalls::GetPoolBalls.get()->launched() - before);
        // 15 s of 0.058 s cycles, after the cycle under way at the press.
        EXPECT_NEAR(fired.back(), 15.0 / 0.058, 4.0);
    }
    for (int n : fired) EXPECT_LE(std::abs(n - fired.front()), 1);
}

}  // namespace
}  // namespace cc::test
