#include "platform/window/pinch_fingers.h"

#include <algorithm>
#include <cmath>

#include "platform/core/input.h"
#include "platform/core/registry.h"

namespace cc {

void PinchFingers::lift(Input& input) {
    input.releaseTouch(kFirstTouchId, centre_ - glm::vec2(gap_ * 0.5f, 0.0f));
    input.releaseTouch(kSecondTouchId, centre_ + glm::vec2(gap_ * 0.5f, 0.0f));
    down_ = false;
}

void PinchFingers::feed(Input& input, float spread, glm::vec2 at, const std::function<bool(glm::vec2)>& pinches) {
    if (down_ && (!input.findTouch(kFirstTouchId) || !input.findTouch(kSecondTouchId))) down_ = false;
    pending_ += spread;
    if (!down_) {
        movedLast_ = false;
        if (pending_ == 0.0f) return;
        if (!pinches || !pinches(at)) {
            pending_ = 0.0f;
            return;
        }
        // Down still, so the first pinch step changes nothing; the moves follow.
        centre_ = at;
        gap_ = kStartGap;
        input.pressTouch(kFirstTouchId, centre_ - glm::vec2(gap_ * 0.5f, 0.0f));
        input.pressTouch(kSecondTouchId, centre_ + glm::vec2(gap_ * 0.5f, 0.0f));
        down_ = true;
        return;
    }
    if (pending_ != 0.0f) {
        const float step = std::clamp(pending_, -2.0f * kStepPixels, 2.0f * kStepPixels);
        if (gap_ + step < kClosestGap) {
            // Closed as far as fingers go: up, and down again wide apart for the rest.
            lift(input);
            return;
        }
        gap_ += step;
        pending_ -= step;
        input.moveTouch(kFirstTouchId, centre_ - glm::vec2(gap_ * 0.5f, 0.0f));
        input.moveTouch(kSecondTouchId, centre_ + glm::vec2(gap_ * 0.5f, 0.0f));
        movedLast_ = true;
        return;
    }
    // Still for a frame, then up.
    if (movedLast_) {
        movedLast_ = false;
        return;
    }
    lift(input);
}

CC_REGISTER_COMPONENT(PinchArea) {}

}  // namespace cc
