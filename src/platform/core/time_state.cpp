/*
 * Measures the real time between successive frames on a steady clock, which changes to the system
 * time do not affect.
 */
#include "platform/core/time_state.h"

#include <algorithm>
#include <chrono>

namespace cc {
namespace {
uint64_t nowNanos() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}
}  // namespace

RealClock::RealClock() : last_(nowNanos()) {}

double RealClock::nextFrameSeconds() {
    const uint64_t now = nowNanos();
    const double s = static_cast<double>(now - last_) * 1e-9;
    // Stores the unclamped reading, so time cut from a stall is dropped, not carried into later
    // frames.
    last_ = now;
    return std::clamp(s, 0.0, kLongestFrameSeconds);
}

}  // namespace cc
