#include "platform/core/rhythm.h"

#include <cmath>

#include "platform/core/engine.h"

namespace cc {

namespace {
// Step times are sums of 0.02 s in floats: a due time on the same grid must still count as reached.
constexpr double kSlack = 1e-6;
}  // namespace

void Rhythm::start(double from, double delay) {
    due_ = from + delay;
    running_ = true;
}

bool Rhythm::take(double now, double interval) {
    if (!running_ || now + kSlack < due_) return false;
    due_ += interval;
    if (due_ > now + kSlack) return true;
    // Behind by more than a beat: the next one falls on the rhythm's step after now.
    due_ = interval > 0 ? due_ + (std::floor((now + kSlack - due_) / interval) + 1.0) * interval : now + 2 * kSlack;
    return true;
}

double stepClock() { return Engine::current().time().physicsTime; }

}  // namespace cc
