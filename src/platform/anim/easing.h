#pragma once

#include <optional>
#include <string>

namespace cc {

// How a key moves to the next one.
enum class Easing { Linear, Step, EaseIn, EaseOut, EaseInOut };

std::optional<Easing> parseEasing(const std::string& name);

// Maps linear progress in [0, 1] to eased progress in [0, 1].
float applyEasing(Easing e, float t);

}  // namespace cc
