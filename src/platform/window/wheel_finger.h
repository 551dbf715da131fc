#pragma once
// The mouse wheel as a short drag of a finger of its own through the touch list, so a list
// scrolls under the wheel exactly as under a finger: down on the list under the mouse, one move
// per frame for the notches turned, held still for a frame (no glide) and lifted.
#include <functional>

#include <glm/glm.hpp>

namespace cc {

class Input;

class WheelFinger {
public:
    // Above the numbers the window gives the mouse and real fingers, beside the aim finger's.
    static constexpr int kTouchId = 101;

    // Once before each frame: `notches` turned since the last pump (away from the player
    // positive), `mouse` where the pointer is, `notchPixels` how far one notch drags. The finger
    // goes down only where `scrolls` accepts (a list is there), so the wheel never aims or clicks.
    void feed(Input& input, float notches, glm::vec2 mouse, float notchPixels, glm::vec2 screen,
              const std::function<bool(glm::vec2)>& scrolls);
    bool down() const { return down_; }

private:
    bool down_ = false;
    bool movedLast_ = false;
    glm::vec2 position_{0.0f};
    float pending_ = 0.0f;  // pixels still to drag, up positive
};

}  // namespace cc
