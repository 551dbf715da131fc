#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/registry.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

namespace {
struct Tally : Behaviour {
    static inline ClassWide<int> count{15};
    static inline ClassWide<bool> flag{true};
    static inline ClassWide<Handle<GameObject>> published;
    // Runs during the scene load, so the handle can be read before any frame is stepped.
    void onCreate() override { published = Handle<GameObject>(&gameObject()); }
};
}  // namespace

CC_REGISTER_COMPONENT(Tally) {}

TEST(ClassWide, SurvivesSceneLoadsAndResetRestoresFirstValues) {
    Harness h;
    h.loadString(R"({"objects": [{"name": "owner", "components": [{"type": "Tally"}]}]})", "one");
    Tally::count += 5;
    Tally::flag = false;
    EXPECT_TRUE(Tally::published.get());
    EXPECT_EQ(Tally::published->name(), "owner");
    h.load("Menu");
    // 15 plus 5: loading Menu did not put the first value back.
    EXPECT_EQ(Tally::count, 20);
    EXPECT_FALSE(Tally::flag);
    // A handle from the scene before reads as none: the owner was destroyed.
    EXPECT_FALSE(Tally::published.get());
    resetAllClassWide();
    EXPECT_EQ(Tally::count, 15);
    EXPECT_TRUE(Tally::flag);
}

TEST(Time, PhysicsStepsAreOwedInScaledTimeAndCappedPerFrame) {
    Harness h;
    h.step(10);
    EXPECT_EQ(h.engine().time().physicsStepCount, 5u);
    h.engine().setTimeScale(0);
    h.step(100);
    EXPECT_EQ(h.engine().time().physicsStepCount, 5u);
    EXPECT_NEAR(h.engine().time().realTime, 1.1, 1e-9);
    h.engine().setTimeScale(1);
    h.engine().setFixedStep(0.001f);
    h.step(1);
    EXPECT_EQ(h.engine().time().physicsStepCount, 5u + 10u);  // 10 owed, all taken
    h.frameSeconds = 0.02;
    h.step(1);
    EXPECT_EQ(h.engine().time().physicsStepCount, 15u + 13u);  // 20 owed, 13 allowed, the rest dropped
    // The longest frame a clock gives loses no game time: 12 steps, then 13 with what was left over.
    h.engine().setFixedStep(0.02f);
    h.frameSeconds = 0.25;
    h.step(2);
    EXPECT_EQ(h.engine().time().physicsStepCount, 28u + 25u);
}

TEST(Input, TouchesGoThroughTheirPhasesWithPerFrameDeltas) {
    Harness h;
    Input& in = h.engine().input();
    h.touchDown(0, {100, 100});
    h.step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    h.touchMove(0, {110, 100});
    h.touchMove(0, {130, 90});
    h.step();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    // Both moves fall in one frame, so the delta spans from (100, 100) to (130, 90), not just the
    // last move.
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(30, -10));
    h.step();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(0, 0));
    h.touchUp(0, {130, 90});
    h.step();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    h.step();
    EXPECT_EQ(in.touchCount(), 0);

    // A tap inside one frame still shows Began, then Ended.
    h.touchDown(1, {5, 5});
    h.touchUp(1, {5, 5});
    h.step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    h.step();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);

    h.step();
    // A second press of a finger already down moves it; its release still ends it.
    h.touchDown(2, {10, 10});
    h.step();
    h.touchDown(2, {14, 10});
    h.touchUp(2, {14, 10});
    h.step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    h.step();
    EXPECT_EQ(in.touchCount(), 0);

    // Taps of one finger in two frames in a row: each goes down and comes up, none stays down.
    h.touchDown(3, {20, 20});
    h.touchUp(3, {20, 20});
    h.step();
    h.touchDown(3, {20, 20});
    h.touchUp(3, {20, 20});
    std::vector<TouchPhase> phases;
    for (int i = 0; i < 4; ++i) {
        h.step();
        phases.push_back(in.touchCount() ? in.touches()[0].phase : TouchPhase::Canceled);
    }
    // The first tap has shown only Began when the second arrives, so its Ended comes first and the
    // second tap's Began waits a frame.
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended,
                                               TouchPhase::Canceled}))
        << "Canceled here stands for an empty touch list";

    h.pressBack();
    h.step();
    EXPECT_TRUE(in.backPressed());
    h.step();
    EXPECT_FALSE(in.backPressed());
}
