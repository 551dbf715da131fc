#pragma once
// Geometry as the renderer uploads it: indexed triangles, counter-clockwise front faces.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace cc {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    // Face-local coordinates in 0..1 for faces whose edges should read as bevels;
    // (0.5, 0.5) means "no edge here".
    glm::vec2 edge{0.5f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
};

}  // namespace cc
