#pragma once
// What one pump of the platform's events brought, in plain types for the engine's input.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace cc {

struct PointerEvent {
    enum class Phase { Down, Move, Up, Cancel };
    // -1 is the mouse; touches carry their finger's number.
    long long id = -1;
    Phase phase = Phase::Down;
    // Window pixels with the origin at the bottom left, as the UI and screen reads use.
    glm::vec2 position{0.0f};
};

struct WindowEvents {
    bool quitRequested = false;
    int backPresses = 0;               // Escape, the pad's back and B, the back key on phones
    std::optional<bool> pauseChanged;  // true: minimised or lost focus; false: back
    bool resized = false;
    std::vector<PointerEvent> pointers;
    // Mouse wheel notches turned in the pump (away from the player positive), and where the
    // pointer was at the last turn.
    float wheelNotches = 0.0f;
    glm::vec2 wheelAt{0.0f};
    // Pixels the mouse moved with its right button held (up positive), and where it ended.
    glm::vec2 rightDrag{0.0f};
    glm::vec2 rightDragAt{0.0f};
    std::vector<std::string> keysPressed;  // key names as the platform spells them
    bool fullscreenToggled = false;        // F11
    // Where the held arrow keys and gamepad sticks point: x right, y up, each in [-1, 1];
    // and the arrow keys' part of it alone.
    glm::vec2 aim{0.0f};
    glm::vec2 arrowAim{0.0f};
    // Keys down at the end of the pump, by name.
    std::vector<std::string> keysHeld;
    // Gamepad buttons pressed, by SDL's names ("a", "start", "leftshoulder", ...); back and B
    // count among backPresses instead.
    std::vector<std::string> padButtons;
    // Files dropped on the window, in the order they came.
    std::vector<std::string> droppedFiles;
};

}  // namespace cc
