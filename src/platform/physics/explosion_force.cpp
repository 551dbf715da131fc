/*
 * Computes the push of an explosion on one body, without touching any physics state.
 */
#include "platform/physics/explosion_force.h"

namespace cc {

// With strength 100, centre (0, 0, 0), radius 10, modifier 3 and a body at (4, 0, 0), the falloff
// is 0.6, the direction (0.8, 0.6, 0) and the result (48, 36, 0).
glm::vec3 computeExplosionForce(float strength, glm::vec3 centre, float radius, float upwardsModifier,
                                glm::vec3 bodyCentre) {
    const float distance = glm::length(bodyCentre - centre);
    float falloff = 1.0f;
    if (radius > 0.0f) {
        if (distance >= radius) return glm::vec3(0.0f);
        falloff = 1.0f - distance / radius;
    }
    const glm::vec3 source = centre - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 direction = bodyCentre - source;
    const float length = glm::length(direction);
    direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
    return direction * (strength * falloff);
}

}  // namespace cc
