#pragma once
#include <cstdint>

namespace cc {

// The longest frame a clock gives: a window stalled longer (dragged, in a debugger) jumps no further.
inline constexpr double kLongestFrameSeconds = 0.25;

// The engine's clocks. `time` runs in scaled seconds, `realTime` in unscaled
// seconds taken from the frame clock (so headless runs stay reproducible).
struct TimeState {
    float timeScale = 1.0f;
    float fixedStep = 0.02f;      // physics step, in scaled seconds
    float delta = 0.0f;           // this frame's scaled duration; the step inside physics hooks
    float unscaledDelta = 0.0f;   // this frame's real duration
    double time = 0.0;            // scaled seconds since the engine started
    double realTime = 0.0;        // real seconds since the engine started
    double physicsTime = 0.0;     // scaled seconds simulated by physics steps
    uint64_t frameCount = 0;
    uint64_t physicsStepCount = 0;
    // The longest frame is stepped in full at 0.02 s steps, so a slow machine loses no game
    // time; a frame beyond what the clocks give drops the rest instead of snowballing.
    int maxStepsPerFrame = 13;
    bool inPhysicsStep = false;
};

// Where a frame's duration comes from.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual double nextFrameSeconds() = 0;
};

// Headless and tests: every frame lasts the same.
class FixedClock : public FrameClock {
public:
    explicit FixedClock(double step = 0.01) : step_(step) {}
    double nextFrameSeconds() override { return step_; }
    void setStep(double s) { step_ = s; }

private:
    double step_;
};

// A window: the wall clock, with long stalls (a dragged window, a debugger)
// clamped so the game does not jump.
class RealClock : public FrameClock {
public:
    RealClock();
    double nextFrameSeconds() override;

private:
    uint64_t last_;
};

}  // namespace cc
