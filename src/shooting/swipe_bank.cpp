/*
 * Sums the first touch's movement and hands the sum over once, clearing it.
 */
#include "shooting/swipe_bank.h"

#include "platform/core/engine.h"

namespace cc {

void SwipeBank::bank() {
    const TimeState& t = time();
    if (t.frameCount == bankedFrame_) return;
    // Marked before the early return, so later calls in a skipped frame stay skipped too.
    bankedFrame_ = t.frameCount;
    if (t.delta <= 0.0f || input().touchCount() == 0) return;
    pending_ += input().touches()[0].deltaPosition;
}

glm::vec2 SwipeBank::take() {
    const glm::vec2 d = pending_;
    pending_ = glm::vec2(0.0f);
    return d;
}

}  // namespace cc
