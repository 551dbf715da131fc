#pragma once
// The camera's glides: a rotation and a position vector moved part of the
// way to their targets. Factors are clamped to [0, 1].
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cc {

class Transform;

// Linear interpolation of the quaternions, normalised, the short way round.
glm::quat nlerpRotation(const glm::quat& from, const glm::quat& to, float t);
// Direction and length of the position vectors interpolated separately.
glm::vec3 slerpVector(const glm::vec3& from, const glm::vec3& to, float t);

// Moves `moving` towards the world pose of `target` by factor t.
void glideWorld(Transform& moving, const Transform& target, float t);
// Moves `moving`'s local pose towards `target`'s local pose by factor t.
void glideLocal(Transform& moving, const Transform& target, float t);

}  // namespace cc
