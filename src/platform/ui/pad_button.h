#pragma once
// Names the gamepad button that presses the UI button on the same object: a press of that pad
// button taps the object's centre through the touch list, so the click goes exactly where a
// finger's would (and nowhere while a window covers it).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace cc {

class Engine;

class PadButton : public Component {
public:
    std::string button = "a";  // SDL's name of the pad button: "a", "start", "leftshoulder", ...
};

// Screen centres of the active objects whose PadButton names `button` and that a finger could
// reach there (nothing else on top), in scene order.
std::vector<glm::vec2> padButtonTargets(Engine& engine, const std::string& button);

}  // namespace cc
