#include "platform/window/wheel_finger.h"

#include "platform/core/input.h"

namespace cc {

void WheelFinger::feed(Input& input, float notches, glm::vec2 mouse, float notchPixels, glm::vec2 screen,
                       const std::function<bool(glm::vec2)>& scrolls) {
    if (down_) {
        // A cancel (the window lost focus) or a scene load took the touch away.
        const Touch* t = input.findTouch(kTouchId);
        if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) down_ = false;
    }
    // Turning the wheel away shows what is above: the content follows a finger moving down.
    pending_ -= notches * notchPixels;
    if (!down_) {
        movedLast_ = false;
        if (pending_ == 0.0f) return;
        // A press whose drag could not follow would come up as a click: none.
        const float to = mouse.y + pending_;
        if (!scrolls || !scrolls(mouse) || to < 0.0f || to >= screen.y) {
            pending_ = 0.0f;
            return;
        }
        input.pressTouch(kTouchId, mouse);
        position_ = mouse;
        down_ = true;
        return;
    }
    const glm::vec2 next = position_ + glm::vec2(0.0f, pending_);
    if (pending_ != 0.0f && next.y >= 0.0f && next.y < screen.y) {
        input.moveTouch(kTouchId, next);
        position_ = next;
        pending_ = 0.0f;
        movedLast_ = true;
        return;
    }
    // Still for a frame so the list stops where it is, then up; a move that would leave the
    // screen waits for the next press.
    if (movedLast_) {
        movedLast_ = false;
        return;
    }
    input.releaseTouch(kTouchId, position_);
    down_ = false;
}

}  // namespace cc
