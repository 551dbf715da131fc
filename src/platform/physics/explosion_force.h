#pragma once

#include <glm/glm.hpp>

namespace cc {

// The push an explosion gives a body whose centre of mass is at `bodyCentre`:
// - distance d = |bodyCentre - centre|; nothing when radius > 0 and d >= radius;
// - magnitude = strength * (1 - d / radius), falling linearly to zero at the radius
//   (the full strength everywhere when radius <= 0);
// - direction: from a point `upwardsModifier` below the centre (world -Y) towards bodyCentre, so a positive
//   modifier lifts the push; straight up when the body sits on that point.
// The result is applied at the centre of mass (no spin), in the caller's force mode.
glm::vec3 computeExplosionForce(float strength, glm::vec3 centre, float radius, float upwardsModifier,
                                glm::vec3 bodyCentre);

}  // namespace cc
