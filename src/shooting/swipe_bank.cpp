#include "shooting/swipe_bank.h"

#include "platform/core/engine.h"

namespace cc {

namespace {
// A mouse crosses a desk screen's pixels far faster than a finger a phone's: at a finger's rate a
// 30 px nudge swings the stream past a tower, so mouse drags aim at a third of it.
constexpr float kMouseDragShare = 1.0f / 3.0f;
}  // namespace

void SwipeBank::bank() {
    const TimeState& t = time();
    if (t.frameCount == bankedFrame_) return;
    bankedFrame_ = t.frameCount;
    if (t.delta <= 0.0f || input().touchCount() == 0) return;
    const Touch& touch = input().touches()[0];
    pending_ += touch.deltaPosition * (touch.id == Input::kMouseTouchId ? kMouseDragShare : 1.0f);
}

glm::vec2 SwipeBank::take() {
    const glm::vec2 d = pending_;
    pending_ = glm::vec2(0.0f);
    return d;
}

}  // namespace cc
