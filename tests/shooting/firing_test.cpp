#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "bonuses/bonus_timer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/effects/effects_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "presentation/audio_control.h"
#include "presentation/canvas_control.h"
#include "shooting/boxes_count.h"
#include "shooting/cannon_ball_control.h"
#include "shooting/level_fixture.h"
#include "shooting/moved_cannon.h"
#include "shooting/pool_balls.h"
#include "shooting/sphere_control.h"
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

TEST(Firing, TheWinTakesOneMoreShotThenSwitchesTheUpdateControlOff) {
    Harness h(cc::test::gameAssets());
    h.loadString(cc::test::rigLevel(1), "win");
    h.stepSeconds(2.0);
    ASSERT_TRUE(poolBalls::StartBalls);
    GameObject* control = UpdateControl1::tr.get().get();
    GameObject* win = ButtonsControl::WinButtons.get().get();
    ASSERT_TRUE(control && win);
    h.engine().destroy(h.obj("StandardLevel/allBoxes/RedBoxes").child(0)->findChild("Box"));
    for (int i = 0; i < 10 && !win->activeSelf(); ++i) h.step();
    ASSERT_TRUE(win->activeSelf());
    EXPECT_TRUE(control->activeSelf()) << "the stream runs on until its next shot";
    const int balls = poolBalls::BallsCount;

    // The camera's fly-in to the last box runs the game at a twentieth of its pace.
    h.stepSeconds(10.0);
    EXPECT_EQ(poolBalls::BallsCount, balls - 1) << "one more ball, then none";
    EXPECT_FALSE(control->activeSelf());
    EXPECT_FALSE(SetactiveUpdateControl::UpdateEnableBool);
}

TEST(Firing, ARelaunchedBallStartsStillAtTheFiringPointAndGetsTheImpulseOfTwentyAtTheNextStep) {
    Harness h(cc::test::gameAssets());
    h.frameSeconds = 0.02;  // one physics step a frame
    h.loadString(cc::test::rigLevel(1), "launch");
    h.step();
    // Aim off the world axes, and let the cannon settle before the pool starts.
    auto* aim = h.obj("StandardLevel/Cannon").getComponent<MovedCannon>();
    aim->YRotation = 25.0f;
    aim->XRotation = -15.0f;
    h.stepSeconds(1.2);
    ASSERT_FALSE(poolBalls::StartBalls);
    GameObject* point = CannonBallControl::PointPoolSpheres.get().get();
    ASSERT_NE(point, nullptr);
    GameObject& ball = *h.obj("StandardLevel/Pool/greenSpheresParent").child(3);
    auto* sphere = ball.getComponent<SphereControl>();
    auto* body = ball.getComponent<RigidBody>();

    // The pool's relaunch of a ball that lies somewhere on the field.
    ball.setActive(true);
    h.stepSeconds(0.2);
    ball.transform().setPose({3, 0.3f, -8}, glm::quat(1, 0, 0, 0));
    body->setVelocity({1, 0, 2});
    ball.setActive(false);
    ball.setActive(true);
    EXPECT_LT(glm::distance(ball.transform().position(), point->transform().position()), 1e-4f);
    EXPECT_LT(glm::length(glm::vec3(glm::eulerAngles(ball.transform().rotation()) -
                                    glm::eulerAngles(point->transform().rotation()))),
              1e-3f);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(sphere->PoolEnable);

    const glm::vec3 forward = point->transform().forward();
    h.step();
    EXPECT_FALSE(sphere->PoolEnable);
    const glm::vec3 v = body->velocity();
    // 20 of momentum on a ball of mass 1 along the firing point's forward, and
    // one step of gravity.
    EXPECT_NEAR(glm::dot(v, forward), 20.0f, 0.25f);
    EXPECT_LT(glm::length(v - glm::dot(v, forward) * forward), 0.25f);
    h.step();
    EXPECT_NEAR(glm::dot(body->velocity(), forward), 20.0f, 0.5f) << "only one impulse";
}

// A ball dropped onto a box or the floor, before the stream starts.
TEST(Firing, ABallDestroysOnlyABoxOfItsColourThudsWithSparksOnAnotherAndTheFloorMakesNoSound) {
    struct Case {
        const char* ball;    // colour group
        const char* target;  // box group, or "floor"
        bool destroyed, touch, thud;
    };
    for (Case c : {Case{"redSpheresParent", "RedBoxes", true, true, false},
                   Case{"redSpheresParent", "GreenBoxes", false, false, true},
                   Case{"greenSpheresParent", "GreenBoxes", true, true, false},
                   Case{"greenSpheresParent", "floor", false, false, false}}) {
        SCOPED_TRACE(std::string(c.ball) + " on " + c.target);
        Harness h(cc::test::gameAssets());
        h.loadString(cc::test::rigLevel(1, 1), "contact");
        h.step();
        const bool onFloor = std::string(c.target) == "floor";
        GameObject* unit = onFloor ? nullptr : h.obj("StandardLevel/allBoxes/" + std::string(c.target)).child(0);
        Handle<GameObject> box(unit ? unit->findChild("Box") : nullptr);
        const glm::vec3 below = box ? box->transform().position() : glm::vec3(0, 0, -14);
        GameObject& ball = *h.obj("StandardLevel/Pool/" + std::string(c.ball)).child(0);
        ball.setActive(true);
        ball.getComponent<SphereControl>()->PoolEnable = false;  // no launch: a drop
        ball.transform().setPose(below + glm::vec3(0, 1.2f, 0), glm::quat(1, 0, 0, 0));
        const std::string touchClip = AudioControl::instance->ballTouch->clip;
        const std::string thudClip = AudioControl::instance->ballThud->clip;
        const auto& plays = h.engine().system<AudioSystem>()->nullBackend()->plays();
        const size_t before = plays.size();
        size_t mostSparks = 0;
        for (int frame = 0; frame < 100; ++frame) {
            h.step();
            // Thrown sparks move; a trail's dots stay where they were left.
            const auto& loose = h.engine().system<EffectsSystem>()->loose().sparks();
            mostSparks = std::max<size_t>(mostSparks, std::count_if(loose.begin(), loose.end(), [](const auto& s) {
                                              return s.velocity != glm::vec3(0.0f);
                                          }));
        }
        ASSERT_FALSE(poolBalls::StartBalls) << "the stream would muddle the drop";
        size_t touches = 0, thuds = 0;
        for (size_t i = before; i < plays.size(); ++i) {
            touches += plays[i].clip == touchClip ? 1 : 0;
            thuds += plays[i].clip == thudClip ? 1 : 0;
        }
        if (!onFloor) {
            EXPECT_EQ(!box, c.destroyed);
        }
        EXPECT_EQ(touches > 0, c.touch);
        EXPECT_EQ(thuds > 0, c.thud);
        EXPECT_EQ(mostSparks > 0, c.thud);  // sparks fly only off a box the ball cannot break
    }
}

TEST(Firing, BoxesBrokenInARowPopTheirChainAndAClearedColourFlashesWhereItsCounterStood) {
    Harness h(cc::test::gameAssets());
    h.loadString(cc::test::rigLevel(3, 1), "chain");
    h.step();
    auto* ui = h.engine().system<UiSystem>();
    const UiRect counter =
        h.obj("StandardLevel/Canvas/HudImages/BoxCounters/RedCounter").getComponent<RectTransform>()->screenRect();
    GameObject& reds = h.obj("StandardLevel/allBoxes/RedBoxes");
    for (size_t i = 0; i < 3; ++i) h.engine().destroy(reds.child(i)->findChild("Box"));
    h.step();
    const auto& pops = h.engine().system<EffectsSystem>()->loose().pops();
    ASSERT_EQ(pops.size(), 2u);  // the first break starts the chain; the next two count it
    EXPECT_EQ(pops.back().text, "x3");
    const auto flashes = ui->flashesNow();
    ASSERT_EQ(flashes.size(), 1u);  // red is cleared; green is not
    EXPECT_EQ(flashes[0].first.rect, counter);
}

TEST(Firing, FastFireShootsEveryCycleOfFiftyMillisecondsAndTheGapWithoutUsingBalls) {
    Harness h(cc::test::gameAssets());
    h.loadString(cc::test::rigLevel(20), "fast");
    h.stepSeconds(2.0);
    poolBalls* pool = poolBalls::GetPoolBalls.get().get();
    ASSERT_NE(pool, nullptr);
    TimerControl::timer = 15;  // a timed bonus runs
    poolBalls::BallsFrequencyFunc();
    h.stepSeconds(0.3);  // the cycle under way takes the new rate at its next turn
    const int balls = poolBalls::BallsCount;
    int shots = 0, index = pool->currentIndex;
    double first = 0, last = 0;
    for (int i = 0; i < 200; ++i) {
        h.step();
        if (pool->currentIndex == index) continue;
        index = pool->currentIndex;
        last = h.engine().time().time;
        if (shots++ == 0) first = last;
    }
    EXPECT_EQ(poolBalls::BallsCount, balls) << "fast fire costs no balls";
    ASSERT_GE(shots, 20);
    // 0.05 s + 0.008 s, rounded up to whole frames of 0.01 s.
    EXPECT_NEAR((last - first) / (shots - 1), 0.06, 0.003);

    // The bonus runs out: the usual rhythm and cost come back at once.
    TimerControl::timer = 0;
    h.stepSeconds(1.0);
    EXPECT_FLOAT_EQ(poolBalls::BallsFrequency, 0.21f);
    EXPECT_LT(poolBalls::BallsCount, balls);
}

TEST(Firing, ALevelWithoutBoxesStopsAtItsFirstShotWithNeitherWindow) {
    Harness h(cc::test::gameAssets());
    h.loadString(cc::test::rigLevel(0), "empty");
    h.step();
    EXPECT_EQ(BoxesCount::_BoxesCount, 0);
    EXPECT_EQ(BoxesCount::StartCountBoxes, 0);
    h.stepSeconds(3.0);
    EXPECT_TRUE(poolBalls::StartBalls);
    EXPECT_EQ(poolBalls::BallsCount, 0);
    GameObject* control = UpdateControl1::tr.get().get();
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->activeSelf()) << "nothing to clear: the first shot counts as the win";
    EXPECT_FALSE(ButtonsControl::LooseButtons->activeSelf()) << "no balls but no boxes either: not a loss";
    EXPECT_FALSE(ButtonsControl::WinButtons->activeSelf()) << "no unit to open it";
}
