#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "presentation/canvas_control.h"
#include "shooting/boxes_count.h"
#include "shooting/level_fixture.h"
#include "shooting/pool_balls.h"
#include "shooting/update_control.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

namespace {

// Steps frame by frame until the pool has fired `shots` more balls; returns
// the scaled time of the last one.
double stepUntilShots(Harness& h, int shots, int maxFrames = 10000) {
    const int target = poolBalls::BallsCount - shots;
    for (int i = 0; i < maxFrames && poolBalls::BallsCount > target; ++i) h.step();
    return h.engine().time().time;
}

}  // namespace

TEST(Firing, FourBoxesGiveSixtyBallsAfterOneAndAHalfSecondsThenAShotEveryCycle) {
    Harness h(cc::test::gameAssets());
    h.loadString(cc::test::rigLevel(4), "firing");
    h.step();
    EXPECT_EQ(BoxesCount::_BoxesCount, 4);
    EXPECT_FLOAT_EQ(poolBalls::BallsFrequency, 0.21f);
    h.stepSeconds(1.48);
    EXPECT_FALSE(poolBalls::StartBalls);
    EXPECT_EQ(poolBalls::BallsCount, 0);
    h.stepSeconds(0.03);
    EXPECT_TRUE(poolBalls::StartBalls);
    EXPECT_EQ(poolBalls::BallsCount, 60);
    EXPECT_EQ(poolBalls::BallsCountForText, 60);
    const double start = h.engine().time().time;

    const double first = stepUntilShots(h, 1);
    // 0.21 s of wait, then the shot at the next physics step (0.02 s steps).
    EXPECT_NEAR(first - start, 0.21, 0.025);
    const double tenth = stepUntilShots(h, 9);
    // Each cycle is 0.21 s + 0.008 s, rounded up to whole frames of 0.01 s.
    EXPECT_NEAR((tenth - first) / 9, 0.22, 0.005);
    EXPECT_EQ(poolBalls::BallsCount, 50);
}

TEST(Firing, TheLossIsDeclaredOnTheStepOfTheLastBall) {
    Harness h(cc::test::gameAssets());
    h.loadString(cc::test::rigLevel(1), "lose");
    h.stepSeconds(1.6);
    ASSERT_EQ(poolBalls::BallsCount, 15);
    GameObject* lose = ButtonsControl::LooseButtons.get().get();
    ASSERT_NE(lose, nullptr);
    stepUntilShots(h, 14);
    EXPECT_FALSE(lose->activeSelf());
    // Step physics by physics until the last ball goes: the lose window opens
    // in that same step, long before the ball could land.
    while (poolBalls::BallsCount > 0) h.step();
    EXPECT_TRUE(lose->activeSelf());
    EXPECT_EQ(BoxesCount::_BoxesCount, 1);
}

TEST(Firing, AClearedColourLeavesTheStreamAndTheLastColourStays) {
    Harness h(cc::test::gameAssets());
    h.loadString(cc::test::rigLevel(1, 1, 1), "colours");
    h.step();
    poolBalls* pool = poolBalls::GetPoolBalls.get().get();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->ball.size(), 3u);
    GameObject* reds = h.engine().find("StandardLevel/allBoxes/RedBoxes");
    ASSERT_NE(reds, nullptr);
    h.engine().destroy(reds->child(0));
    h.step();  // the unit goes at the end of this frame
    h.step();  // and the next frame's update drops the red group
    ASSERT_EQ(pool->ball.size(), 2u);
    EXPECT_EQ(pool->ball[0]->name(), "greenSpheresParent");
    EXPECT_GE(poolBalls::arrayColors, 0);
    EXPECT_LT(poolBalls::arrayColors, 2);
    h.engine().destroy(h.engine().find("StandardLevel/allBoxes/GreenBoxes")->child(0));
    h.engine().destroy(h.engine().find("StandardLevel/allBoxes/BlueBoxes")->child(0));
    h.step(3);
    ASSERT_EQ(pool->ball.size(), 1u);
    EXPECT_EQ(poolBalls::arrayColors, 0);
}

TEST(Firing, TheUpdateControlSwitchHoldsTheCannonAndAnnouncesTheResume) {
    Harness h(cc::test::gameAssets());
    h.loadString(cc::test::rigLevel(3), "switch");
    h.stepSeconds(2.0);
    const int before = poolBalls::BallsCount;
    SetactiveUpdateControl::ActivateUpdateControlFunc(false);
    h.stepSeconds(2.0);
    EXPECT_EQ(poolBalls::BallsCount, before);
    // The routine keeps raising the flag; the shot waits for the driver.
    EXPECT_TRUE(poolBalls::shotStart);
    SetactiveUpdateControl::ActivateUpdateControlFunc(true);
    GameObject* lines = h.engine().find("StandardLevel/Canvas/Announcements");
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->child(0)->activeSelf());
    h.frameSeconds = 0.02;
    h.step();
    // The pending shot is taken at the first physics step after the switch.
    EXPECT_EQ(poolBalls::BallsCount, before - 1);
}

TEST(Firing, ARunIsRepeatableFromItsSeed) {
    auto run = [](uint64_t seed) {
        Harness h(cc::test::gameAssets(), seed);
        h.load("3");
        h.stepSeconds(8);
        std::vector<float> state;
        for (const char* tag : {"redBoxes", "greenBoxes", "blueBoxes"})
            for (GameObject* b : h.engine().findAllWithTag(tag)) {
                const glm::vec3 p = b->transform().position();
                state.insert(state.end(), {p.x, p.y, p.z});
            }
        state.push_back(static_cast<float>(poolBalls::BallsCount));
        state.push_back(static_cast<float>(poolBalls::arrayColors));
        return state;
    };
    const auto a = run(7);
    EXPECT_EQ(a, run(7));
    EXPECT_GT(a.size(), 2u);
}

TEST(Firing, TheHolderBringsTheUpdateControlBackAfterItsScaledWait) {
    struct Case {
        const char* set;  // the holder's wait as the scene sets it, or none
        double wait;
    };
    for (Case c : {Case{nullptr, 2.5}, Case{"1.0", 1.0}}) {
        SCOPED_TRACE(c.set ? c.set : "default");
        Harness h(cc::test::gameAssets());
        std::string level = cc::test::rigLevel(3);
        if (c.set) {
            const std::string holder =
                R"({"path": "UpdateControlHolder", "set": {"SetactiveUpdateControl": {"WaitTimer_1_5sec": )" +
                std::string(c.set) + "}}},";
            level.insert(level.find("\"overrides\": [") + 14, holder);
        }
        h.loadString(level, "wait");
        h.step();
        GameObject* control = UpdateControl1::tr.get().get();
        ASSERT_NE(control, nullptr);
        SetactiveUpdateControl::ActivateUpdateControlFunc(false);
        SetactiveUpdateControl::GetSetactiveUpdateControl.get()->ActivateUpdateControlFuncTimeWait();
        // Scaled time: a pause in between does not count.
        h.engine().setTimeScale(0.0f);
        h.stepSeconds(5.0);
        EXPECT_FALSE(control->activeSelf());
        h.engine().setTimeScale(1.0f);
        h.stepSeconds(c.wait - 0.05);
        EXPECT_FALSE(control->activeSelf());
        h.stepSeconds(0.1);
        EXPECT_TRUE(control->activeSelf());
    }
}
