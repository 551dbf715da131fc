#pragma once
// Aiming by arrow keys or a gamepad stick: the held direction becomes the drag a finger would
// make, fed into the touch list under a finger number of its own, so whatever reads touches
// (the cannon's aiming above all) treats it exactly as it treats a finger.
#include <functional>

#include <glm/glm.hpp>

namespace cc {

class Input;

class VirtualFinger {
public:
    // Above any number the window gives real fingers.
    static constexpr int kTouchId = 100;
    // Full deflection moves the finger this many inches a second; the screen's density turns
    // that into pixels, as the aiming rule turns pixels back into degrees by the same density.
    float inchesPerSecond = 3.0f;

    // Once before each frame: `direction` is what is held now (x right, y up, each in [-1, 1]),
    // `frameSeconds` the length of the frame about to run. The finger goes down only on a
    // point `clear` accepts (nothing of the UI there), so holding a key never presses a button;
    // it comes up when the direction is let go, and lifts and starts again before it would
    // leave the screen.
    void feed(Input& input, glm::vec2 direction, double frameSeconds, float dpi, glm::vec2 screen,
              const std::function<bool(glm::vec2)>& clear);
    bool down() const { return down_; }
    // Some place of the screen `clear` accepts, where the finger could go down.
    static bool canGoDown(glm::vec2 screen, const std::function<bool(glm::vec2)>& clear);
    glm::vec2 position() const { return position_; }

private:
    bool down_ = false;
    glm::vec2 position_{0.0f};
};

}  // namespace cc
