#pragma once
// The UI focus by keyboard and gamepad: Tab and Shift+Tab (the pad's shoulders) go to the next
// and the previous widget a finger could press, the arrows (the pad's D-pad) to the nearest one
// that way, Return or Space (the pad's A) press the focused one through the touch list, and Left
// and Right on a slider move it a tenth of its range. Only widgets nothing covers take the focus,
// so it stays in the topmost window; an arrow with nothing more that way in a scrolling list
// asks for the list to scroll a row (the next press goes on into the rows that came in).
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/window/window_events.h"

namespace cc {

class Engine;
class Selectable;

// A list to scroll, as the mouse wheel would: `notches` at the screen point `at`.
struct FocusScroll {
    float notches = 0.0f;
    glm::vec2 at{0.0f};
};

class FocusNavigator {
public:
    // Once before each frame. `arrowsAim`: the arrow keys aim the cannon now and leave the focus
    // alone. `tap` presses a screen point through the touch list.
    FocusScroll feed(Engine& engine, const WindowEvents& events, bool arrowsAim,
                     const std::function<void(glm::vec2)>& tap);
};

}  // namespace cc
