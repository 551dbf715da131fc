/*
 * Moves a transform part of the way to a target on each call: the position by turning its vector
 * about the origin of its space, the rotation by blending quaternions. The two glide functions
 * read both poses, hand them to the two interpolators and write the result back in one call.
 */
#include "presentation/camera_glide.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"

namespace cc {

namespace {
float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

glm::vec3 anyPerpendicular(const glm::vec3& v) {
    const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}
}  // namespace

glm::quat nlerpRotation(const glm::quat& from, const glm::quat& to, float t) {
    t = clamp01(t);
    // q and -q are the same rotation; take the nearer one so the turn is short.
    const glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
    // Blending shortens the quaternion, so it is normalised below; a length near zero cannot be,
    // and the target is returned instead.
    const glm::quat mixed = from * (1.0f - t) + target * t;
    const float len = glm::length(mixed);
    return len > 1e-6f ? mixed / len : to;
}

// From (2,0,0) to (0,4,0) at t = 0.5, the direction turns 45 degrees and the length becomes 3,
// giving about (2.12, 2.12, 0).
glm::vec3 slerpVector(const glm::vec3& from, const glm::vec3& to, float t) {
    t = clamp01(t);
    if (t >= 1.0f) return to;
    const float la = glm::length(from);
    const float lb = glm::length(to);
    if (la < 1e-6f || lb < 1e-6f) return from + (to - from) * t;
    const glm::vec3 da = from / la;
    const glm::vec3 db = to / lb;
    const float angle = std::acos(std::clamp(glm::dot(da, db), -1.0f, 1.0f));
    glm::vec3 dir;
    if (angle < 1e-5f) {
        dir = glm::normalize(da + (db - da) * t);
    } else {
        glm::vec3 axis = glm::cross(da, db);
        const float axisLen = glm::length(axis);
        // Opposite vectors have a zero cross product, so any perpendicular axis serves for the
        // half turn.
        axis = axisLen > 1e-6f ? axis / axisLen : anyPerpendicular(da);
        dir = glm::angleAxis(angle * t, axis) * da;
    }
    return dir * (la + (lb - la) * t);
}

void glideWorld(Transform& moving, const Transform& target, float t) {
    moving.setPose(slerpVector(moving.position(), target.position(), t),
                   nlerpRotation(moving.rotation(), target.rotation(), t));
}

void glideLocal(Transform& moving, const Transform& target, float t) {
    moving.setLocalPose(slerpVector(moving.localPosition(), target.localPosition(), t),
                        nlerpRotation(moving.localRotation(), target.localRotation(), t));
}

}  // namespace cc
