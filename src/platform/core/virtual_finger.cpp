#include "platform/core/virtual_finger.h"

#include "platform/core/input.h"

namespace cc {

namespace {

// Where the finger may go down, as fractions of the screen: the middle first, where a level
// has nothing but the view, then around it.
constexpr glm::vec2 kStartPoints[] = {{0.5f, 0.5f}, {0.5f, 0.35f}, {0.5f, 0.65f}, {0.35f, 0.5f},
                                      {0.65f, 0.5f}, {0.3f, 0.3f},  {0.7f, 0.3f},  {0.3f, 0.7f}, {0.7f, 0.7f}};

bool onScreen(glm::vec2 p, glm::vec2 screen) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x < screen.x && p.y < screen.y;
}

}  // namespace

bool VirtualFinger::canGoDown(glm::vec2 screen, const std::function<bool(glm::vec2)>& clear) {
    for (glm::vec2 f : kStartPoints)
        if (!clear || clear(glm::floor(f * screen))) return true;
    return false;
}

void VirtualFinger::feed(Input& input, glm::vec2 direction, double frameSeconds, float dpi, glm::vec2 screen,
                         const std::function<bool(glm::vec2)>& clear) {
    if (down_) {
        // A cancel (the window lost focus) or a scene load took the touch away.
        const Touch* t = input.findTouch(kTouchId);
        if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) down_ = false;
    }
    if (direction == glm::vec2(0.0f)) {
        if (down_) input.releaseTouch(kTouchId, position_);
        down_ = false;
        return;
    }
    if (!down_) {
        for (glm::vec2 f : kStartPoints) {
            const glm::vec2 p = glm::floor(f * screen);
            if (clear && !clear(p)) continue;
            input.pressTouch(kTouchId, p);
            position_ = p;
            down_ = true;
            break;
        }
        return;
    }
    const glm::vec2 next = position_ + direction * (inchesPerSecond * dpi * static_cast<float>(frameSeconds));
    if (!onScreen(next, screen)) {
        input.releaseTouch(kTouchId, position_);
        down_ = false;
        return;
    }
    input.moveTouch(kTouchId, next);
    position_ = next;
}

}  // namespace cc
