#pragma once
// Names desktop keys that hold the UI widget on the same object: while one of
// them is down, a finger rests on the widget's centre through the touch list,
// so a hold button is held exactly as a finger holds it (and not while a
// window covers it). Keys are named as the platform spells them ("W", "Up").
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace cc {

class Engine;

class KeyHold : public Component {
public:
    std::vector<std::string> keys;
};

struct KeyHoldTarget {
    const KeyHold* hold = nullptr;
    glm::vec2 point{0.0f};
};

// The active KeyHold widgets a finger could reach at their centre (nothing
// else on top), in scene order.
std::vector<KeyHoldTarget> keyHoldTargets(Engine& engine);

}  // namespace cc
