/*
 * Checks when coroutines and delayed calls resume and when they are dropped. A small component
 * supplies the routines and records the time at which each resumes, while the harness advances the
 * engine frame by frame. Routines end when their object is switched off; delayed calls survive
 * that but not destruction.
 */
#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

namespace {

// Counts coroutine frames alive, to prove a self-restarting routine does not grow.
struct Counter : Behaviour {
    std::vector<double> scaledTicks, realTicks;
    int passes = 0;

    Routine scaledLoop(float wait) {
        co_await WaitSeconds{wait};
        scaledTicks.push_back(engine().time().time);
    }
    Routine realLoop(float wait) {
        co_await WaitRealSeconds{wait};
        realTicks.push_back(engine().time().realTime);
    }
    // The next run is started from inside the present one, whose frame ends right after. Were
    // finished frames kept, the live count would climb with each pass.
    Routine repeating() {
        co_await WaitSeconds{0.21f};
        ++passes;
        startRoutine(repeating());
    }
};

}  // namespace

TEST(Routines, ScaledWaitsStopAtTimeScaleZeroWhileRealTimeWaitsRunOn) {
    Harness h;
    auto& c = h.engine().createObject("c").addComponent<Counter>();
    c.startRoutine(c.scaledLoop(0.5f));
    c.startRoutine(c.realLoop(0.5f));
    h.engine().setTimeScale(0);
    // A full second, twice the wait, passes in real time while scaled time stands still.
    h.stepSeconds(1.0);
    EXPECT_TRUE(c.scaledTicks.empty());
    ASSERT_EQ(c.realTicks.size(), 1u);
    EXPECT_NEAR(c.realTicks[0], 0.5, 1e-6);
    h.engine().setTimeScale(1);
    h.stepSeconds(0.6);
    ASSERT_EQ(c.scaledTicks.size(), 1u);
}

TEST(Routines, WaitIsDueOnTheExactFrameAndZeroWaitsUntilNextFrame) {
    Harness h;
    auto& c = h.engine().createObject("c").addComponent<Counter>();
    c.startRoutine(c.scaledLoop(0.21f));
    // Frames here are 0.01 s long, so 20 of them reach 0.20 and the 21st reaches the 0.21 wait.
    h.step(20);
    EXPECT_TRUE(c.scaledTicks.empty());
    h.step();
    ASSERT_EQ(c.scaledTicks.size(), 1u);
    EXPECT_NEAR(c.scaledTicks[0], 0.21, 1e-9);

    c.startRoutine(c.scaledLoop(0.0f));
    // A wait of zero still yields: nothing is recorded until the next frame.
    EXPECT_EQ(c.scaledTicks.size(), 1u);
    h.step();
    EXPECT_EQ(c.scaledTicks.size(), 2u);
}

TEST(Routines, StopWhenTheObjectIsDeactivatedOrDestroyed) {
    Harness h;
    GameObject& o = h.engine().createObject("c");
    auto& c = o.addComponent<Counter>();
    c.startRoutine(c.scaledLoop(0.1f));
    o.setActive(false);
    h.step(20);
    o.setActive(true);
    // Another 20 frames, well past the 0.1 s wait, show that the routine was dropped and not
    // merely held until reactivation.
    h.step(20);
    EXPECT_TRUE(c.scaledTicks.empty());
    EXPECT_EQ(h.engine().routineCount(), 0u);

    // Inactive objects cannot start routines at all.
    o.setActive(false);
    EXPECT_FALSE(c.startRoutine(c.scaledLoop(0.1f)));
    o.setActive(true);

    c.startRoutine(c.repeating());
    h.engine().destroy(&o);
    h.step();
    EXPECT_EQ(h.engine().routineCount(), 0u);
}

TEST(Routines, SelfRestartingRoutineRunsForAnHourWithoutGrowing) {
    Harness h;
    auto& c = h.engine().createObject("c").addComponent<Counter>();
    c.startRoutine(c.repeating());
    h.stepSeconds(60);
    const size_t routinesAfterAMinute = h.engine().routineCount();
    const size_t liveAfterAMinute = detail::liveCount();
    // With 0.02 s frames a wait of 0.21 s is rounded up to 11 frames, 0.22 s. That is why the
    // bound on passes below divides by 0.23 and not by 0.21.
    h.frameSeconds = 0.02;
    h.stepSeconds(3600);
    EXPECT_EQ(h.engine().routineCount(), routinesAfterAMinute);
    EXPECT_EQ(routinesAfterAMinute, 1u);
    EXPECT_EQ(detail::liveCount(), liveAfterAMinute);
    // Each pass waits 0.21 s and resumes on a frame boundary.
    EXPECT_GT(c.passes, 3660 / 0.23);
}

TEST(Routines, DelayedCallsRunOnceAfterTheirScaledDelay) {
    Harness h;
    auto& c = h.engine().createObject("c").addComponent<Counter>();
    int calls = 0;
    c.callLater(1.5f, [&] { ++calls; });
    h.stepSeconds(1.49);
    EXPECT_EQ(calls, 0);
    // 1.49 s and then 0.02 s more put the 1.5 s delay between the two checks.
    h.stepSeconds(0.02);
    EXPECT_EQ(calls, 1);
    h.stepSeconds(5);
    EXPECT_EQ(calls, 1);
}

TEST(Routines, DelayedCallsGoOnWhileInactiveButStopWithDestruction) {
    Harness h;
    GameObject& o = h.engine().createObject("c");
    auto& c = o.addComponent<Counter>();
    int calls = 0;
    // Each activation schedules its own switch-off, as a self-hiding object does.
    c.callLater(2.0f, [&] { ++calls; });
    h.stepSeconds(1);
    o.setActive(false);
    o.setActive(true);
    c.callLater(2.0f, [&] { ++calls; });
    // The first call is due at 2.0 s and the second, made at 1.0 s, at 3.0 s. The clock now shows
    // 2.05, so just one has run; a second later both have.
    h.stepSeconds(1.05);
    EXPECT_EQ(calls, 1);
    h.stepSeconds(1);
    EXPECT_EQ(calls, 2);
    c.callLater(1.0f, [&] { ++calls; });
    // Destroyed before its last call is due, so the count stays at 2.
    h.engine().destroy(&o);
    h.stepSeconds(2);
    EXPECT_EQ(calls, 2);
}
