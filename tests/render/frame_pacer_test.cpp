#include <gtest/gtest.h>

#include "platform/window/frame_pacer.h"

namespace cc::test {
namespace {

TEST(FramePacer, KeepsTheTargetRateOnSteppedTime) {
    FramePacer pacer;
    pacer.setTargetFrameRate(50);                   // 20 ms frames
    EXPECT_DOUBLE_EQ(pacer.waitBefore(10.0), 0.0);  // the first frame never waits
    pacer.markFrame(10.0);
    EXPECT_NEAR(pacer.waitBefore(10.005), 0.015, 1e-9);
    // A frame that starts a little late is followed by a shorter wait, so the rate holds.
    pacer.markFrame(10.023);
    EXPECT_NEAR(pacer.waitBefore(10.030), 0.010, 1e-9);
    // Far behind (a stall): the schedule starts again instead of rushing frames.
    pacer.markFrame(11.0);
    EXPECT_NEAR(pacer.waitBefore(11.0), 0.020, 1e-9);
}

TEST(FramePacer, NoTargetMeansNoWaiting) {
    FramePacer pacer;
    pacer.setTargetFrameRate(0);
    pacer.markFrame(1.0);
    EXPECT_DOUBLE_EQ(pacer.waitBefore(1.0), 0.0);
    pacer.setTargetFrameRate(-1);
    pacer.markFrame(2.0);
    EXPECT_DOUBLE_EQ(pacer.waitBefore(2.0), 0.0);
}

}  // namespace
}  // namespace cc::test
