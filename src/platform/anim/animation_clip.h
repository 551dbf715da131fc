#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/easing.h"

namespace cc {

// What a curve drives on the object at its path.
enum class AnimProperty {
    LocalPosition,  // 3 components
    LocalRotation,  // Euler degrees, 3 components
    LocalScale,     // 3 components
    Active,         // 1 component, on when >= 0.5
    Color,          // UI graphic colour, 4 components (r, g, b, a)
    Alpha,          // UI graphic alpha only, 1 component
    AnchoredPosition,  // UI placement from the anchors, 2 components: slides that hold on any screen
};

int componentCount(AnimProperty p);
const char* propertyName(AnimProperty p);

using AnimValue = std::array<float, 4>;

struct Keyframe {
    float time = 0;
    AnimValue value{};
    Easing easing = Easing::Linear;  // towards the next key
};

// One property of one object, possibly only some of its components ("localPosition.y").
struct AnimationCurve {
    std::string path;  // relative to the animator's object; "" is the object itself
    AnimProperty property = AnimProperty::LocalPosition;
    unsigned mask = 0;  // bit i set: component i is driven
    std::vector<Keyframe> keys;

    AnimValue sample(float time) const;
};

// At `time` the animator calls a registry operation ("Class.operation"), with an optional argument.
struct AnimationEvent {
    float time = 0;
    std::string target;     // object path relative to the animator's object; "" is that object
    std::string operation;  // "Class.operation"
    nlohmann::json argument;  // null when none
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;
};

// Reads a clip from JSON; `where` names the file and JSON path in errors (AnimDataError).
AnimationClip parseAnimationClip(const nlohmann::json& j, const std::string& name, const std::string& where);

}  // namespace cc
