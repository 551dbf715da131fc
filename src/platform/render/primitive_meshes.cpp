/*
 * Builds vertex and index lists for simple solids and flat shapes on the CPU. Flat faces come from
 * one helper, round sides from a profile swept around the Y axis, and caps from a fan of
 * triangles; the plane lays out its own grid. Each helper appends to the mesh it is given and
 * offsets its indices by the vertices already there, so shapes can be put together from several
 * calls. Triangles run anticlockwise seen from the front, which back-face culling relies on.
 */
#include "platform/render/primitive_meshes.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace cc {

// An empty mesh gives the origin. Otherwise the search starts from the first vertex, since
// starting from zero would pull the origin into the box of a mesh that lies elsewhere.
glm::vec3 MeshData::boundsMin() const {
    glm::vec3 m(0.0f);
    if (vertices.empty()) return m;
    m = vertices[0].position;
    for (const auto& v : vertices) m = glm::min(m, v.position);
    return m;
}

glm::vec3 MeshData::boundsMax() const {
    glm::vec3 m(0.0f);
    if (vertices.empty()) return m;
    m = vertices[0].position;
    for (const auto& v : vertices) m = glm::max(m, v.position);
    return m;
}

namespace {

// Lays a square of side 2 * half at distance `half` along the normal. `right` x `up` must equal
// `normal`, or the triangles face inward: for the cube's +X face, (0,0,-1) x (0,1,0) = (1,0,0).
void addFace(MeshData& mesh, glm::vec3 normal, glm::vec3 right, glm::vec3 up, float half, bool bevel) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const glm::vec2& c : corners) {
        MeshVertex v;
        v.position = normal * half + right * ((c.x - 0.5f) * 2.0f * half) + up * ((c.y - 0.5f) * 2.0f * half);
        v.normal = normal;
        v.uv = c;
        // Without a bevel each corner gets the centre value 0.5, so the interpolated edge
        // coordinate never comes near a border.
        v.edge = bevel ? c : glm::vec2(0.5f);
        mesh.vertices.push_back(v);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A ring-and-stack surface of revolution around +Y; radiusAt/heightAt give the profile.
template <typename Profile>
void addRevolution(MeshData& mesh, int slices, int rings, Profile profile) {
    // Makes (slices + 1) * (rings + 1) vertices. The last column repeats the positions of the
    // first but has u = 1 instead of 0; sharing them would squeeze the whole texture backwards
    // into the last slice. The default sphere has 17 * 11 = 187 vertices and 960 indices.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / rings;
        for (int s = 0; s <= slices; ++s) {
            const float u = static_cast<float>(s) / slices;
            const float a = u * glm::two_pi<float>();
            float radius, height;
            glm::vec2 normal2;  // (radial, vertical)
            profile(t, radius, height, normal2);
            MeshVertex v;
            // Angle 0 points along +Z and grows towards +X, which is to the right when seen from
            // outside.
            const glm::vec3 radial(std::sin(a), 0.0f, std::cos(a));
            v.position = radial * radius + glm::vec3(0, height, 0);
            v.normal = glm::normalize(radial * normal2.x + glm::vec3(0, normal2.y, 0));
            v.uv = {u, t};
            mesh.vertices.push_back(v);
        }
    }
    const auto stride = static_cast<std::uint32_t>(slices + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < slices; ++s) {
            const std::uint32_t a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            // a and b are neighbours on one ring, c and d lie above them. This order faces outward
            // only if the profile's height rises with t. Where the radius shrinks to zero at a
            // pole, one triangle of each pair collapses.
            mesh.indices.insert(mesh.indices.end(), {a, b, d, a, d, c});
        }
    }
}

// Caps have vertices of their own because their normals point along Y, while those of the side at
// the same rim point outward.
void addDisc(MeshData& mesh, int slices, float y, float radius, bool facingUp) {
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::vec3 n(0, facingUp ? 1.0f : -1.0f, 0);
    mesh.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}, {0.5f, 0.5f}});
    for (int s = 0; s <= slices; ++s) {
        const float a = static_cast<float>(s) / slices * glm::two_pi<float>();
        MeshVertex v;
        v.position = {std::sin(a) * radius, y, std::cos(a) * radius};
        v.normal = n;
        v.uv = {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)};
        mesh.vertices.push_back(v);
    }
    for (int s = 0; s < slices; ++s) {
        // The rim starts right after the centre vertex. Going round from +Z to +X is anticlockwise
        // from above, so the lower cap swaps a and b to face down.
        const std::uint32_t a = centre + 1 + s, b = a + 1;
        if (facingUp)
            mesh.indices.insert(mesh.indices.end(), {centre, a, b});
        else
            mesh.indices.insert(mesh.indices.end(), {centre, b, a});
    }
}

}  // namespace

MeshData makeCubeMesh() {
    MeshData mesh;
    const float h = 0.5f;
    addFace(mesh, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, h, true);
    addFace(mesh, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, h, true);
    addFace(mesh, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, h, true);
    addFace(mesh, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, h, true);
    addFace(mesh, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, h, true);
    addFace(mesh, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, h, true);
    return mesh;
}

// t runs from the bottom pole to the top, and the normal is the direction from the centre. At t =
// 0.5, phi is 0: radius 0.5 and height 0.
MeshData makeSphereMesh(int slices, int stacks) {
    MeshData mesh;
    addRevolution(mesh, slices, stacks, [](float t, float& radius, float& height, glm::vec2& n) {
        const float phi = (t - 0.5f) * glm::pi<float>();  // -90 .. 90 degrees
        radius = 0.5f * std::cos(phi);
        height = 0.5f * std::sin(phi);
        n = {std::cos(phi), std::sin(phi)};
    });
    return mesh;
}

MeshData makeCylinderMesh(int slices) {
    MeshData mesh;
    // A single band is enough since the side is straight: heights are -1 at t = 0 and 1 at t = 1.
    addRevolution(mesh, slices, 1, [](float t, float& radius, float& height, glm::vec2& n) {
        radius = 0.5f;
        height = t * 2.0f - 1.0f;
        n = {1.0f, 0.0f};
    });
    addDisc(mesh, slices, 1.0f, 0.5f, true);
    addDisc(mesh, slices, -1.0f, 0.5f, false);
    return mesh;
}

MeshData makeCapsuleMesh(int slices, int stacks) {
    MeshData mesh;
    // Lower half-sphere, straight side, upper half-sphere; radius 0.5, total height 2.
    const int half = stacks / 2;
    addRevolution(mesh, slices, stacks + 1, [half, stacks](float t, float& radius, float& height, glm::vec2& n) {
        // Turns t back into a whole ring number; rounding absorbs the float error of the division.
        // The equator is emitted twice, once per half, and the band between the copies is the
        // straight side. With 16 stacks, ring 8 has phi 0 at height -0.5, and ring 9 becomes
        // hemiRing 8, phi 0 at +0.5. `stacks` must be even for a ring to fall on the equator.
        const int ring = static_cast<int>(std::lround(t * (stacks + 1)));
        const bool upper = ring > half;
        const int hemiRing = upper ? ring - 1 : ring;
        const float phi = (static_cast<float>(hemiRing) / stacks - 0.5f) * glm::pi<float>();
        radius = 0.5f * std::cos(phi);
        height = 0.5f * std::sin(phi) + (upper ? 0.5f : -0.5f);
        n = {std::cos(phi), std::sin(phi)};
    });
    return mesh;
}

MeshData makePlaneMesh(int cells) {
    MeshData mesh;
    const float size = 10.0f;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            MeshVertex v;
            const float u = static_cast<float>(x) / cells, w = static_cast<float>(z) / cells;
            v.position = {(u - 0.5f) * size, 0.0f, (w - 0.5f) * size};
            v.normal = {0, 1, 0};
            // Both texture axes run against X and Z: the corner at (-5, -5) has uv (1, 1) and the
            // one at (5, 5) has (0, 0).
            v.uv = {1.0f - u, 1.0f - w};
            mesh.vertices.push_back(v);
        }
    }
    const auto stride = static_cast<std::uint32_t>(cells + 1);
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            const std::uint32_t a = z * stride + x, b = a + 1, c = a + stride, d = c + 1;
            // c lies one row further along +Z, so a, c, d turns anticlockwise seen from above and
            // the plane faces +Y.
            mesh.indices.insert(mesh.indices.end(), {a, c, d, a, d, b});
        }
    }
    return mesh;
}

MeshData makeQuadMesh() {
    MeshData mesh;
    addFace(mesh, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 0.5f, false);
    // addFace pushes the square half a unit forward; this brings it back to pass through the
    // origin.
    for (auto& v : mesh.vertices) v.position.z = 0.0f;
    return mesh;
}

// `out` is written only for a known name. Shapes with a resolution get their default one.
bool makePrimitiveMesh(std::string_view name, MeshData& out) {
    if (name == "cube")
        out = makeCubeMesh();
    else if (name == "sphere")
        out = makeSphereMesh();
    else if (name == "cylinder")
        out = makeCylinderMesh();
    else if (name == "capsule")
        out = makeCapsuleMesh();
    else if (name == "plane")
        out = makePlaneMesh();
    else if (name == "quad")
        out = makeQuadMesh();
    else
        return false;
    return true;
}

// This list has to match the names makePrimitiveMesh accepts, or the two will disagree about what
// exists.
bool isPrimitiveMesh(std::string_view name) {
    for (std::string_view known : {"cube", "sphere", "cylinder", "capsule", "plane", "quad"})
        if (name == known) return true;
    return false;
}

}  // namespace cc
