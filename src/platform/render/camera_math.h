#pragma once
// Projection helpers of the camera, in OpenGL conventions (camera looks down -Z,
// clip depth -1..1).
#include <glm/glm.hpp>

namespace cc {

glm::mat4 makePerspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
// orthographicSize is half the view's height in world units.
glm::mat4 makeOrthographic(float orthographicSize, float aspect, float nearPlane, float farPlane);

// The projection with its near plane replaced by clipPlane (camera space, (n, d) with
// n.p + d = 0 on the plane, the kept side positive). Far plane tilts but depth stays valid.
glm::mat4 makeObliqueProjection(const glm::mat4& projection, const glm::vec4& clipPlane);

// Reflection of space in the plane (a, b, c, d) with unit normal (a, b, c).
glm::mat4 makeReflectionMatrix(const glm::vec4& plane);

// World-to-camera from a camera pose; camera space has the camera at the origin looking down -Z.
glm::mat4 makeWorldToCamera(const glm::vec3& position, const glm::mat3& rotation);

}  // namespace cc
