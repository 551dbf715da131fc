#pragma once
// The six planes of a view-projection's clip volume, for leaving out what a view cannot see.
#include <glm/glm.hpp>

namespace cc {

class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProj);
    // False only when the model's box (mesh bounds min..max in local space) lies wholly outside
    // one plane; boxes near a corner may pass, which costs a draw but never a missing object.
    bool mayShow(const glm::mat4& model, const glm::vec3& min, const glm::vec3& max) const;

private:
    glm::vec4 planes_[6];  // inside where dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace cc
