#pragma once
// One pump of the window's events into the engine's input, before each frame, all of it as
// touches so that the game's rules see no difference:
// - pointers into the touch list (the mouse is Input::kMouseTouchId, fingers 1, 2, ... while down);
// - the back key as a tap on the topmost button that names "back" (the back key itself when none);
// - the held aim direction as a virtual finger;
// - gamepad buttons as taps on the UI buttons that name them;
// - held keys as fingers resting on the hold buttons that name them (the arrow keys such a button
//   takes, Up and Down for a walking cannon's drive, no longer aim);
// - the mouse wheel as a drag of the list under the pointer, and over a pinch area (as a
//   right-button drag anywhere there) as two fingers pinching;
// - Tab, the arrows, Return and the pad's D-pad, shoulders and A as moves and presses of the UI
//   focus (the arrows only while they are not aiming).
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/virtual_finger.h"
#include "platform/window/focus_navigator.h"
#include "platform/window/pinch_fingers.h"
#include "platform/window/wheel_finger.h"
#include "platform/window/window_events.h"

namespace cc {

class Engine;

class WindowInput {
public:
    // Pad taps use touch numbers from here up, one per button pressed in the frame.
    static constexpr int kPadTouchBase = 110;
    // Key holds use touch numbers from here up, one per held widget.
    static constexpr int kKeyHoldTouchBase = 130;

    // `frameSeconds` is the length of the frame about to run (the virtual finger moves by it).
    void feed(Engine& engine, const WindowEvents& events, double frameSeconds);

    VirtualFinger& aimFinger() { return aimFinger_; }
    const WheelFinger& wheelFinger() const { return wheelFinger_; }

private:
    int touchIdFor(long long pointer);
    // Presses and lets go of the hold buttons; returns the aim with the arrows they take left out.
    glm::vec2 feedKeyHolds(Engine& engine, const WindowEvents& events);

    struct KeyHoldFinger {
        Handle<Component> widget;
        int touch = 0;
        glm::vec2 at{0.0f};
    };
    std::vector<KeyHoldFinger> keyHolds_;
    std::map<long long, int> touchIds_;
    VirtualFinger aimFinger_;
    WheelFinger wheelFinger_;
    PinchFingers pinchFingers_;
    FocusNavigator focus_;
};

}  // namespace cc
