#include "platform/render/frustum.h"

#include <cmath>

namespace cc {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix added to and taken from its last row give the planes of the clip volume.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_[0] = row3 + row0;
    planes_[1] = row3 - row0;
    planes_[2] = row3 + row1;
    planes_[3] = row3 - row1;
    planes_[4] = row3 + row2;
    planes_[5] = row3 - row2;
}

bool Frustum::mayShow(const glm::mat4& model, const glm::vec3& min, const glm::vec3& max) const {
    // The box in world space as a centre and half extents along the world axes.
    const glm::vec3 localCentre = (min + max) * 0.5f;
    const glm::vec3 localHalf = (max - min) * 0.5f;
    const glm::vec3 centre = glm::vec3(model * glm::vec4(localCentre, 1.0f));
    glm::vec3 half(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        half += glm::abs(glm::vec3(model[axis])) * localHalf[axis];
    for (const glm::vec4& p : planes_) {
        const glm::vec3 n(p);
        const float reach = std::abs(n.x) * half.x + std::abs(n.y) * half.y + std::abs(n.z) * half.z;
        if (glm::dot(n, centre) + p.w + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace cc
