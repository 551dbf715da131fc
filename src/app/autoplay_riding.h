#pragma once
// Boxes that ride a deck (a kinematic body an animation moves) go where the
// deck's animation takes it: a dashing tray slows, turns and comes back, which
// a shot led by the box's velocity alone would miss.
#include <optional>

#include <glm/glm.hpp>

namespace cc {

class GameObject;

// Where `rider` will be `seconds` from now if it stays put on the animated deck
// under it; none when no animated deck carries it.
std::optional<glm::vec3> whereRidingAfter(GameObject& rider, float seconds);

}  // namespace cc
