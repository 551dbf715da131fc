// Point joints of the physics world: what they hold, and that no joint is left
// to a body that has gone, whichever side goes and whenever.
#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "physics/world_shapes.h"

namespace cc {
namespace {

constexpr float kStep = 0.02f;

using test::at;

struct JointTest : ::testing::Test {
    PhysicsWorld world;

    BodyId addBox(glm::vec3 position, float mass = 1.0f) {
        BodySettings s;
        s.mass = mass;
        const BodyId b = world.createBody(s, at(position));
        ColliderSettings c;
        c.shape.size = glm::vec3(0.5f);
        world.createCollider(c, b, Pose{}, glm::vec3(1.0f));
        return b;
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) world.step(kStep);
    }
};

TEST_F(JointTest, ABodyHungFromTheWorldStaysAtItsLengthAndSwingsBack) {
    // Hung 2 below a fixed point and pushed sideways.
    const BodyId box = addBox({0, 5, 0});
    const JointId j = world.createPointJoint(box, {0, 2, 0}, {}, {0, 7, 0});
    ASSERT_TRUE(world.isValid(j));
    run(5);
    world.setVelocity(box, {3, 0, 0});
    float maxX = 0.0f, minX = 0.0f;
    for (int i = 0; i < 150; ++i) {
        run(1);
        const glm::vec3 p = world.bodyPose(box).position;
        EXPECT_NEAR(glm::distance(p, glm::vec3(0, 7, 0)), 2.0f, 0.05f) << "step " << i;
        maxX = std::max(maxX, p.x);
        minX = std::min(minX, p.x);
    }
    EXPECT_GT(maxX, 0.5f);
    EXPECT_LT(minX, -0.3f) << "it did not swing back past the middle";
}

TEST_F(JointTest, AChainOfLinksHoldsAHeavyBodyNearItsLength) {
    // Eight light links under a fixed point, a body forty times as heavy at the end.
    std::vector<BodyId> links;
    const float each = 0.5f;
    for (int i = 0; i < 8; ++i) links.push_back(addBox({0, 10 - each * (i + 0.5f), 0}, 0.1f));
    world.createPointJoint(links[0], {0, each / 2, 0}, {}, {0, 10, 0});
    for (int i = 1; i < 8; ++i) world.createPointJoint(links[i], {0, each / 2, 0}, links[i - 1], {0, -each / 2, 0});
    const BodyId heavy = addBox({0, 10 - 8 * each - 0.5f, 0}, 4.0f);
    world.createPointJoint(links[7], {0, -each / 2, 0}, heavy, {0, 0.5f, 0});
    run(200);
    EXPECT_EQ(world.jointCount(), 9u);
    EXPECT_NEAR(world.bodyPose(heavy).position.y, 10 - 8 * each - 0.5f, 0.25f) << "the chain stretched";
}

TEST_F(JointTest, DestroyingEitherBodyTakesTheJointWithItAndTheOtherFalls) {
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "the upper body goes" : "the lower body goes");
        const BodyId top = addBox({0, 5, 0});
        world.setKinematic(top, true);
        const BodyId hung = addBox({0, 3, 0});
        const JointId j = world.createPointJoint(hung, {0, 1, 0}, top, {0, -1, 0});
        run(10);
        ASSERT_TRUE(world.isJointInWorld(j));
        world.destroyBody(first ? top : hung);
        EXPECT_FALSE(world.isValid(j));
        EXPECT_EQ(world.jointCount(), 0u);
        // A new body in the freed slot is not held by the old joint.
        const BodyId again = addBox({5, 3, 0});
        run(30);
        EXPECT_LT(world.bodyPose(again).position.y, 2.5f);
        if (!first) world.destroyBody(top);
        if (first) {
            EXPECT_LT(world.bodyPose(hung).position.y, 2.5f) << "the lower body stayed up";
            world.destroyBody(hung);
        }
        world.destroyBody(again);
    }
}

TEST_F(JointTest, ABodyOutOfTheWorldTakesItsJointsOutAndBackIn) {
    const BodyId box = addBox({0, 5, 0});
    const BodyId other = addBox({0, 3, 0});
    const JointId toWorld = world.createPointJoint(box, {0, 1, 0}, {}, {0, 6, 0});
    const JointId between = world.createPointJoint(other, {0, 1, 0}, box, {0, -1, 0});
    run(2);
    EXPECT_TRUE(world.isJointInWorld(toWorld));
    EXPECT_TRUE(world.isJointInWorld(between));
    world.setBodyActive(box, false);
    EXPECT_FALSE(world.isJointInWorld(toWorld));
    EXPECT_FALSE(world.isJointInWorld(between));
    run(20);  // the other hangs on nothing meanwhile
    EXPECT_LT(world.bodyPose(other).position.y, 2.8f);
    world.setBodyActive(box, true);
    run(1);
    EXPECT_TRUE(world.isJointInWorld(toWorld));
    EXPECT_TRUE(world.isJointInWorld(between));
    // Destroying a joint by hand leaves both bodies, and a second destroy is refused.
    world.destroyJoint(between);
    EXPECT_FALSE(world.isValid(between));
    world.destroyJoint(between);
    EXPECT_EQ(world.jointCount(), 1u);
    EXPECT_EQ(world.bodyCount(), 2u);
}

TEST_F(JointTest, RefusesJointsToBodiesThatAreGoneOrToItself) {
    const BodyId box = addBox({0, 5, 0});
    EXPECT_FALSE(world.createPointJoint(box, {}, box, {}));
    const BodyId gone = addBox({0, 2, 0});
    world.destroyBody(gone);
    EXPECT_FALSE(world.createPointJoint(box, {}, gone, {}));
    EXPECT_FALSE(world.createPointJoint(gone, {}, {}, {}));
    EXPECT_EQ(world.jointCount(), 0u);
}

TEST_F(JointTest, AWorldWithJointsGoesCleanly) {
    // Joints still in the world when it goes leave it before their bodies do (the sanitizer build sees it).
    auto w = std::make_unique<PhysicsWorld>();
    BodySettings s;
    const BodyId a = w->createBody(s, at({0, 5, 0}));
    const BodyId b = w->createBody(s, at({0, 3, 0}));
    w->createPointJoint(b, {0, 1, 0}, a, {0, -1, 0});
    w->createPointJoint(a, {0, 1, 0}, {}, {0, 6, 0});
    for (int i = 0; i < 5; ++i) w->step(kStep);
    EXPECT_EQ(w->jointCount(), 2u);
    EXPECT_NEAR(w->bodyPose(b).position.y, 3.0f, 0.05f);
    w.reset();
}

}  // namespace
}  // namespace cc
