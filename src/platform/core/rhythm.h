#pragma once
// Something that comes round every N seconds of game time. Each due time is the
// last due time plus the interval, never the moment a frame happened to notice
// it, so a slow machine fires as many balls per game second as a fast one. The
// physics step that reaches a due time takes it, at most one a step.
namespace cc {

class Rhythm {
public:
    // The first beat is due `delay` seconds after `from`.
    void start(double from, double delay);
    void stop() { running_ = false; }
    double due() const { return due_; }
    // True when `now` has reached the due time; the next beat is then due `interval`
    // after it. Beats that went by while nobody asked (a held cannon) are not made
    // up: one is taken, and the rhythm keeps its step.
    bool take(double now, double interval);

private:
    double due_ = 0;
    bool running_ = false;
};

// The game clock as the physics steps consume it: the scaled seconds simulated so far.
double stepClock();

}  // namespace cc
