#include "platform/render/camera_math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace cc {

glm::mat4 makePerspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    const float fov = std::clamp(fieldOfViewDegrees, 0.01f, 179.0f);
    const float safeAspect = aspect > 1e-6f ? aspect : 1.0f;
    const float n = std::max(nearPlane, 1e-4f);
    const float f = std::max(farPlane, n + 1e-3f);
    return glm::perspective(glm::radians(fov), safeAspect, n, f);
}

glm::mat4 makeOrthographic(float orthographicSize, float aspect, float nearPlane, float farPlane) {
    const float h = std::max(orthographicSize, 1e-4f);
    const float w = h * (aspect > 1e-6f ? aspect : 1.0f);
    const float f = std::max(farPlane, nearPlane + 1e-3f);
    return glm::ortho(-w, w, -h, h, nearPlane, f);
}

glm::mat4 makeObliqueProjection(const glm::mat4& projection, const glm::vec4& clipPlane) {
    // Lengyel's oblique near-plane: pick the frustum corner opposite the plane and scale the
    // plane so that it becomes the near plane while that corner stays on the far plane.
    const glm::mat4 inverse = glm::inverse(projection);
    const glm::vec4 corner = inverse * glm::vec4(clipPlane.x > 0 ? 1.0f : (clipPlane.x < 0 ? -1.0f : 0.0f),
                                                 clipPlane.y > 0 ? 1.0f : (clipPlane.y < 0 ? -1.0f : 0.0f), 1.0f, 1.0f);
    const float dot = glm::dot(clipPlane, corner);
    if (std::abs(dot) < 1e-8f) return projection;
    const glm::vec4 scaled = clipPlane * (2.0f / dot);
    glm::mat4 result = projection;
    // Third row of the matrix (glm is column-major: m[column][row]).
    result[0][2] = scaled.x - projection[0][3];
    result[1][2] = scaled.y - projection[1][3];
    result[2][2] = scaled.z - projection[2][3];
    result[3][2] = scaled.w - projection[3][3];
    return result;
}

glm::mat4 makeReflectionMatrix(const glm::vec4& p) {
    glm::mat4 m(1.0f);
    // Rows as written on paper, stored column-major.
    const float rows[3][4] = {
        {1 - 2 * p.x * p.x, -2 * p.x * p.y, -2 * p.x * p.z, -2 * p.x * p.w},
        {-2 * p.y * p.x, 1 - 2 * p.y * p.y, -2 * p.y * p.z, -2 * p.y * p.w},
        {-2 * p.z * p.x, -2 * p.z * p.y, 1 - 2 * p.z * p.z, -2 * p.z * p.w},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) m[c][r] = rows[r][c];
    return m;
}

glm::mat4 makeWorldToCamera(const glm::vec3& position, const glm::mat3& rotation) {
    glm::mat4 camToWorld(rotation);
    camToWorld[3] = glm::vec4(position, 1.0f);
    return glm::inverse(camToWorld);
}

}  // namespace cc
