#pragma once

// Collider settings and poses for tests that build a physics world by hand.

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/physics_world.h"

namespace cc::test {

inline ColliderSettings box(glm::vec3 size, int layer = 0) {
    ColliderSettings s;
    s.shape.kind = ShapeKind::Box;
    s.shape.size = size;
    s.layer = layer;
    return s;
}

inline ColliderSettings sphere(float radius, int layer = 0) {
    ColliderSettings s;
    s.shape.kind = ShapeKind::Sphere;
    s.shape.radius = radius;
    s.layer = layer;
    return s;
}

inline Pose at(glm::vec3 p, glm::quat q = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) { return Pose{p, q}; }

}  // namespace cc::test
