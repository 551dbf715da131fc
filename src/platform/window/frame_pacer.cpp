#include "platform/window/frame_pacer.h"

#include <algorithm>

namespace cc {

void FramePacer::setTargetFrameRate(int framesPerSecond) {
    target_ = framesPerSecond;
    started_ = false;
}

double FramePacer::waitBefore(double now) const {
    if (target_ <= 0 || !started_) return 0.0;
    return std::max(0.0, next_ - now);
}

void FramePacer::markFrame(double now) {
    if (target_ <= 0) return;
    const double period = 1.0 / target_;
    if (!started_ || now > next_ + period) {
        next_ = now + period;  // too far behind: start the schedule again from here
    } else {
        next_ += period;  // keep the schedule so small delays even out
    }
    started_ = true;
}

}  // namespace cc
