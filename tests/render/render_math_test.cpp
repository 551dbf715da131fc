#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera_math.h"
#include "platform/render/primitive_meshes.h"

namespace cc::test {
namespace {

glm::vec3 toNdc(const glm::mat4& projection, glm::vec3 cameraSpace) {
    const glm::vec4 clip = projection * glm::vec4(cameraSpace, 1.0f);
    return glm::vec3(clip) / clip.w;
}

TEST(CameraMath, ObliqueProjectionPutsTheNearPlaneOnTheClipPlane) {
    const glm::mat4 projection = makePerspective(60.0f, 16.0f / 9.0f, 0.3f, 100.0f);
    // A tilted plane in front of the camera, kept side away from the camera.
    const glm::vec3 normal = glm::normalize(glm::vec3(0.0f, 0.6f, -1.0f));
    const glm::vec3 onPlane(0.0f, -0.5f, -4.0f);
    const glm::vec4 plane(normal, -glm::dot(normal, onPlane));
    const glm::mat4 oblique = makeObliqueProjection(projection, plane);

    // Points of the plane land on the near plane (z = -1) wherever they are on screen.
    const glm::vec3 tangent = glm::normalize(glm::cross(normal, glm::vec3(1, 0, 0)));
    for (float a : {-0.5f, 0.0f, 0.5f}) {
        for (float b : {-0.4f, 0.0f, 0.4f}) {
            const glm::vec3 p = onPlane + glm::vec3(1, 0, 0) * a + tangent * b;
            EXPECT_NEAR(toNdc(oblique, p).z, -1.0f, 1e-3f) << a << "," << b;
        }
    }
    // Behind the plane (camera side) is cut away; beyond it stays inside the depth range.
    EXPECT_LT(toNdc(oblique, onPlane - normal * 0.5f).z, -1.0f);
    const float beyond = toNdc(oblique, onPlane + normal * 5.0f).z;
    EXPECT_GT(beyond, -1.0f);
    EXPECT_LE(beyond, 1.0f);
    // Screen x and y do not change.
    const glm::vec3 p(0.7f, 0.3f, -6.0f);
    EXPECT_NEAR(toNdc(oblique, p).x, toNdc(projection, p).x, 1e-5f);
    EXPECT_NEAR(toNdc(oblique, p).y, toNdc(projection, p).y, 1e-5f);
}

TEST(CameraMath, ReflectionMatrixMirrorsInThePlane) {
    const glm::vec4 floor(0, 1, 0, 1.0f);  // y = -1
    const glm::mat4 r = makeReflectionMatrix(floor);
    EXPECT_NEAR(glm::distance(glm::vec3(r * glm::vec4(2, 3, 4, 1)), glm::vec3(2, -5, 4)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(glm::vec3(r * glm::vec4(1, -1, 1, 1)), glm::vec3(1, -1, 1)), 0.0f, 1e-5f);
    // Twice is the identity; directions flip their normal part only.
    const glm::mat4 twice = r * r;
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(twice[c][k], c == k ? 1.0f : 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(glm::vec3(r * glm::vec4(0, 1, 1, 0)), glm::vec3(0, -1, 1)), 0.0f, 1e-5f);
    // A tilted plane through the origin.
    const glm::vec3 n = glm::normalize(glm::vec3(1, 1, 0));
    const glm::mat4 tilted = makeReflectionMatrix(glm::vec4(n, 0));
    EXPECT_NEAR(glm::distance(glm::vec3(tilted * glm::vec4(n * 2.0f, 1)), -n * 2.0f), 0.0f, 1e-5f);
}

TEST(CameraMath, WorldToCameraLooksDownMinusZ) {
    const glm::mat4 view = makeWorldToCamera({1, 2, 3}, glm::mat3(1.0f));
    EXPECT_NEAR(glm::distance(glm::vec3(view * glm::vec4(1, 2, 0, 1)), glm::vec3(0, 0, -3)), 0.0f, 1e-5f);
    // Turned half round about Y, the camera looks down +Z of the world.
    const glm::mat3 turned = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0, 1, 0)));
    const glm::mat4 back = makeWorldToCamera({0, 0, 0}, turned);
    EXPECT_LT((back * glm::vec4(0, 0, 5, 1)).z, 0.0f);
}

TEST(CameraMath, ProjectionsSurviveBadInput) {
    // Degenerate values are clamped instead of producing infinities.
    for (const glm::mat4& m : {makePerspective(0.0f, 0.0f, 0.0f, 0.0f), makeOrthographic(0.0f, 0.0f, 1.0f, 1.0f)}) {
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(m[c][k]));
    }
}

}  // namespace
}  // namespace cc::test

// Scene loads ask isPrimitiveMesh instead of building the mesh: it must know exactly the names that build.
TEST(PrimitiveMeshes, NameCheckAgreesWithBuilding) {
    for (const char* name : {"cube", "sphere", "cylinder", "capsule", "plane", "quad", "Cube", "", "cubes", "torus"}) {
        cc::MeshData built;
        EXPECT_EQ(cc::isPrimitiveMesh(name), cc::makePrimitiveMesh(name, built)) << name;
    }
}

// Every ball lying about a level is drawn with this mesh in the shadow map and in the view, and a
// software GL keeps each binned triangle until its frame is done: a finer sphere makes the driver's
// memory climb with every ball fired. It must still read as round: no facet sinks far inside it.
TEST(PrimitiveMeshes, SphereIsLightEnoughForPoolsOfBallsAndStillRound) {
    const cc::MeshData sphere = cc::makeSphereMesh();
    const size_t triangles = sphere.indices.size() / 3;
    EXPECT_LE(triangles, 400u);
    float shallowest = 1.0f;
    for (size_t i = 0; i + 2 < sphere.indices.size(); i += 3) {
        glm::vec3 centre(0.0f);
        for (size_t k = 0; k < 3; ++k) centre += sphere.vertices[sphere.indices[i + k]].position / 3.0f;
        shallowest = std::min(shallowest, glm::length(centre) / 0.5f);
    }
    EXPECT_GT(shallowest, 0.97f);  // a facet's middle within 3 % of the radius
    for (const cc::MeshVertex& v : sphere.vertices) EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-4f);
}
