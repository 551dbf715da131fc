#pragma once
// The mouse wheel and a right-button drag as two fingers pinching about the pointer, so a view
// that zooms under a pinch (the capture scene's photo) zooms under them too. They go down only
// over a UI object that carries a PinchArea, so the wheel never pinches a level or a menu.
#include <functional>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace cc {

class Input;

// Marks a UI object under which the wheel and a right-drag pinch.
class PinchArea : public Component {};

class PinchFingers {
public:
    // Beside the wheel finger's number, above the window's mouse and fingers.
    static constexpr int kFirstTouchId = 104;
    static constexpr int kSecondTouchId = 105;
    // How far apart the fingers go down, and the closest they come before lifting to start over.
    static constexpr float kStartGap = 300.0f;
    static constexpr float kClosestGap = 60.0f;
    // The most each finger moves in a frame.
    static constexpr float kStepPixels = 24.0f;

    // Once before each frame: `spread` pixels to open the fingers by (closing when negative) and
    // where the pointer is; `pinches` says whether a pinch area is there.
    void feed(Input& input, float spread, glm::vec2 at, const std::function<bool(glm::vec2)>& pinches);
    bool down() const { return down_; }

private:
    void lift(Input& input);

    bool down_ = false;
    bool movedLast_ = false;
    glm::vec2 centre_{0.0f};
    float gap_ = kStartGap;
    float pending_ = 0.0f;
};

}  // namespace cc
