#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/physics_world.h"
#include "physics/world_shapes.h"

namespace cc {
namespace {

constexpr float kStep = 0.02f;
const glm::vec3 kPiece{0.4f, 0.1f, 0.3f};

using test::at;
using test::box;

struct Debris : ::testing::Test {
    PhysicsWorld world;

    ColliderId addStatic(glm::vec3 size, glm::vec3 position, int layer = 0) {
        return world.createCollider(box(size, layer), {}, at(position), glm::vec3(1.0f));
    }
    BodyId addPiece(glm::vec3 position, glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), int layer = 0) {
        BodySettings s;
        s.debris = true;
        s.sleepDelay = 0.3f;
        s.layer = layer;
        s.mass = 0.2f;
        const BodyId b = world.createBody(s, at(position, rotation));
        world.createCollider(box(kPiece, layer), b, Pose{}, glm::vec3(1.0f));
        return b;
    }
    // The heights of the piece's corners, lowest first.
    std::array<float, 8> cornerHeights(BodyId b) {
        const Pose p = world.bodyPose(b);
        std::array<float, 8> y{};
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 c(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
            y[i] = (p.position + p.rotation * (c * kPiece)).y;
        }
        std::sort(y.begin(), y.end());
        return y;
    }
    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kStep) world.step(kStep);
    }
};

// Dropped tumbling onto the floor, a piece comes to lie flat on one of its faces, on the floor and not in it,
// and sleeps; a sleeping piece is not among the moved bodies.
TEST_F(Debris, APieceFallsOntoTheFloorAndLiesFlatThereAsleep) {
    addStatic({40.0f, 1.0f, 40.0f}, {0.0f, -0.5f, 0.0f});
    const glm::quat tumbled = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1.0f, 0.4f, 0.2f)));
    const BodyId piece = addPiece({0.0f, 2.0f, 0.0f}, tumbled);
    world.setAngularVelocity(piece, {3.0f, 1.0f, -2.0f});
    run(4.0f);
    EXPECT_TRUE(world.isSleeping(piece));
    const std::array<float, 8> y = cornerHeights(piece);
    EXPECT_NEAR(y[0], 0.0f, 0.01f);
    EXPECT_NEAR(y[3], 0.0f, 0.01f);  // four corners down: on a face, not on an edge
    EXPECT_GT(y[4], 0.09f);
    world.step(kStep);
    const auto& moved = world.movedBodies();
    EXPECT_EQ(std::find(moved.begin(), moved.end(), piece), moved.end());
}

// A piece meets the static level only: it falls through a body lying on the floor, and through a static
// collider on a layer its own layer ignores.
TEST_F(Debris, APieceMeetsOnlyTheStaticLevelOfLayersItCollidesWith) {
    std::array<std::uint32_t, kLayerCount> masks;
    masks.fill(kAllLayers);
    masks[8] &= ~(1u << 9);
    world.setLayerCollisionMasks(masks);
    addStatic({40.0f, 1.0f, 40.0f}, {0.0f, -0.5f, 0.0f});
    addStatic({2.0f, 0.2f, 2.0f}, {4.0f, 1.0f, 0.0f}, 9);
    const BodyId crate = world.createBody({}, at({0.0f, 0.5f, 0.0f}));
    world.createCollider(box({1.0f, 1.0f, 1.0f}), crate, Pose{}, glm::vec3(1.0f));
    const BodyId onCrate = addPiece({0.0f, 2.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 8);
    const BodyId onShelf = addPiece({4.0f, 2.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 8);
    run(2.0f);
    EXPECT_NEAR(world.bodyPose(onCrate).position.y, 0.05f, 0.01f);
    EXPECT_NEAR(world.bodyPose(onShelf).position.y, 0.05f, 0.01f);
    EXPECT_NEAR(world.bodyPose(crate).position.y, 0.5f, 0.01f);  // and it did not push the crate
    EXPECT_TRUE(world.contactBegins().empty());
}

// A piece sliding over the floor stops as the floor's friction says (both frictions 0.6, combined 0.36:
// 3 m/s stop within 1.27 m), and one sliding into a wall stays on this side of it.
TEST_F(Debris, APieceSlidesToAStopAndStopsAtAWall) {
    addStatic({40.0f, 1.0f, 40.0f}, {0.0f, -0.5f, 0.0f});
    addStatic({0.6f, 2.0f, 10.0f}, {3.0f, 1.0f, 5.0f});
    const BodyId slider = addPiece({0.0f, 0.05f, -3.0f});
    const BodyId faller = addPiece({0.0f, 0.05f, 5.0f});
    run(0.2f);
    world.setVelocity(slider, {0.0f, 0.0f, 3.0f});
    world.setVelocity(faller, {12.0f, 0.0f, 0.0f});
    run(3.0f);
    EXPECT_NEAR(world.bodyPose(slider).position.z, -3.0f + 1.27f, 0.2f);
    EXPECT_NEAR(world.bodyPose(slider).position.x, 0.0f, 0.05f);
    EXPECT_LT(world.bodyPose(faller).position.x, 3.0f - 0.3f + 0.01f);
    EXPECT_GT(world.bodyPose(faller).position.y, 0.0f);
}

// The static level a piece meets is the one standing now: a shelf put under a falling piece catches it, and
// one moved away from under another's fall does not.
TEST_F(Debris, APieceMeetsAStaticSolidThatCameOrMovedSinceItsFirstStep) {
    addStatic({40.0f, 1.0f, 40.0f}, {0.0f, -0.5f, 0.0f});
    const ColliderId moved = addStatic({2.0f, 0.2f, 2.0f}, {4.0f, 1.0f, 0.0f});
    const BodyId caught = addPiece({0.0f, 3.0f, 0.0f});
    const BodyId missed = addPiece({4.0f, 6.0f, 0.0f});
    run(0.1f);
    addStatic({2.0f, 0.2f, 2.0f}, {0.0f, 1.0f, 0.0f});
    run(0.6f);  // the first has landed; the second is still on its way
    world.setColliderPose(moved, at({8.0f, 1.0f, 0.0f}), glm::vec3(1.0f));
    run(2.0f);
    EXPECT_NEAR(world.bodyPose(caught).position.y, 1.1f + 0.05f, 0.01f);
    EXPECT_NEAR(world.bodyPose(missed).position.y, 0.05f, 0.01f);
}

// A piece that lands on a moving tray (a kinematic carrier) lies on it and goes along with it.
TEST_F(Debris, APieceOnAMovingTrayRidesAlong) {
    addStatic({40.0f, 1.0f, 40.0f}, {0.0f, -0.5f, 0.0f});
    BodySettings carrier;
    carrier.isKinematic = true;
    const BodyId tray = world.createBody(carrier, at({0.0f, 1.0f, 0.0f}));
    world.createCollider(box({3.0f, 0.2f, 3.0f}), tray, Pose{}, glm::vec3(1.0f));
    const BodyId piece = addPiece({0.0f, 1.5f, 0.0f});
    for (int i = 1; i <= 100; ++i) {
        world.moveBody(tray, at({0.01f * static_cast<float>(i), 1.0f, 0.0f}));  // 0.5 m/s
        world.step(kStep);
    }
    EXPECT_NEAR(world.bodyPose(piece).position.y, 1.1f + 0.05f, 0.01f);
    EXPECT_GT(world.bodyPose(piece).position.x, 0.7f);  // it fell for 0.2 s, then friction took it along
    EXPECT_NEAR(world.velocity(piece).x, 0.5f, 0.05f);
}

// Sphere overlaps find pieces (a burst starts so), and a push wakes a sleeping one.
TEST_F(Debris, AnOverlapFindsPiecesAndAnExplosionWakesAndPushesThem) {
    addStatic({40.0f, 1.0f, 40.0f}, {0.0f, -0.5f, 0.0f});
    const BodyId nearPiece = addPiece({1.0f, 0.05f, 0.0f});
    const BodyId farPiece = addPiece({6.0f, 0.05f, 0.0f});
    run(1.0f);
    ASSERT_TRUE(world.isSleeping(nearPiece));
    const std::vector<ColliderId> found = world.overlapSphere({0.0f, 0.05f, 0.0f}, 3.0f);
    ASSERT_EQ(found.size(), 2u);  // the floor and the near piece
    EXPECT_EQ(world.colliderBody(found[1]), nearPiece);
    for (const BodyId b : {nearPiece, farPiece}) world.addExplosionForce(b, 2.0f, {0.0f, 0.0f, 0.0f}, 3.0f, 1.0f, ForceMode::Impulse);
    EXPECT_FALSE(world.isSleeping(nearPiece));
    world.step(kStep);
    EXPECT_GT(world.velocity(nearPiece).x, 1.0f);
    EXPECT_GT(world.bodyPose(nearPiece).position.y, 0.05f);
    EXPECT_TRUE(world.isSleeping(farPiece));
}

// A body made debris in flight goes on with its velocity and leaves Bullet's world: a heavy floating wall in its
// way no longer stops it. Made a plain body again, it does.
TEST_F(Debris, ABodyMadeDebrisKeepsItsFlightAndLeavesTheOtherBodies) {
    BodySettings free;
    free.useGravity = false;
    BodySettings heavy = free;
    heavy.mass = 1000.0f;
    const BodyId wall = world.createBody(heavy, at({3.0f, 0.0f, 0.0f}));
    world.createCollider(box({0.5f, 4.0f, 4.0f}), wall, Pose{}, glm::vec3(1.0f));
    const BodyId dart = world.createBody(free, at({0.0f, 0.0f, 0.0f}));
    world.createCollider(box(kPiece), dart, Pose{}, glm::vec3(1.0f));
    world.setVelocity(dart, {5.0f, 0.0f, 0.0f});
    world.step(kStep);
    world.setDebris(dart, true);
    EXPECT_NEAR(world.velocity(dart).x, 5.0f, 1e-4f);
    run(1.0f);
    EXPECT_GT(world.bodyPose(dart).position.x, 4.5f);
    world.setDebris(dart, false);
    world.setVelocity(dart, {-5.0f, 0.0f, 0.0f});
    run(1.0f);
    EXPECT_GT(world.bodyPose(dart).position.x, 3.4f);  // stopped by the wall on its way back (0.1 without it)
}

}  // namespace
}  // namespace cc
