/*
 * Turns easing names from data into curve kinds, and bends linear progress by them.
 */
#include "platform/anim/easing.h"

#include <algorithm>

namespace cc {

// Matching is case-sensitive; an unknown name gives nullopt, leaving the fallback to the caller.
std::optional<Easing> parseEasing(const std::string& name) {
    if (name == "linear") return Easing::Linear;
    if (name == "step" || name == "constant") return Easing::Step;
    if (name == "easeIn") return Easing::EaseIn;
    if (name == "easeOut") return Easing::EaseOut;
    if (name == "easeInOut" || name == "smooth") return Easing::EaseInOut;
    return std::nullopt;
}

float applyEasing(Easing e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Easing::Linear: return t;
        // Holds the start value until progress reaches 1.
        case Easing::Step: return t < 1.0f ? 0.0f : 1.0f;
        // At t = 0.5 this gives 0.125, and EaseOut gives 0.875.
        case Easing::EaseIn: return t * t * t;
        case Easing::EaseOut: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Easing::EaseInOut: return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

}  // namespace cc
