/*
 * Builds small scenes of bodies and colliders, advances them in fixed steps and judges a
 * PhysicsWorld by its poses, velocities, events and query results. Helpers in the fixture set up
 * floors and balls; some tests that loop over cases make a separate world per case instead. Event
 * lists describe the latest step, so a test that counts events reads them between one step and the
 * next. Within an event, `a` is the collider that was created first, so the order of creation in a
 * scene decides which way round a pair is checked. Expected values come from the step length, a
 * gravity of 9.81 and full box sizes, so a change to one of them shifts many tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/physics/explosion_force.h"
#include "platform/physics/physics_world.h"
#include "physics/world_shapes.h"

namespace cc {
namespace {

// Step counts turn into seconds through this value: run(50) is one second. Changing it changes how
// far things fall and travel in tests that count steps.
constexpr float kStep = 0.02f;

using test::at;
using test::box;
using test::sphere;

// GoogleTest builds a new fixture for each TEST_F, so the world starts empty in each test and ids
// never carry over from one to the next.
struct PhysicsWorldTest : ::testing::Test {
    PhysicsWorld world;

    // The empty body id makes the collider static, and its pose is then a world pose. With a body,
    // the pose is relative to that body.
    ColliderId addStatic(const ColliderSettings& s, glm::vec3 position) {
        return world.createCollider(s, {}, at(position), glm::vec3(1.0f));
    }
    // Centred at -0.5 with a height of 1, the floor has its top at y = 0, so a ball of radius 0.25
    // rests at y = 0.25. It ends at 20 units from the middle in x and z.
    ColliderId addFloor() { return addStatic(box({40.0f, 1.0f, 40.0f}), {0.0f, -0.5f, 0.0f}); }

    struct Ball {
        BodyId body;
        ColliderId collider;
    };
    // The layer goes to the sphere as well as to the body, so that the two agree. The collider
    // sits at the body's origin, which makes the body's position the ball's centre.
    Ball addBall(glm::vec3 position, float radius = 0.25f, BodySettings settings = {}) {
        Ball b;
        b.body = world.createBody(settings, at(position));
        b.collider = world.createCollider(sphere(radius, settings.layer), b.body, Pose{}, glm::vec3(1.0f));
        return b;
    }

    void run(int steps) {
        for (int i = 0; i < steps; ++i) world.step(kStep);
    }

    // Steps and counts the begin events between two colliders.
    int countBegins(ColliderId x, ColliderId y, int steps) {
        // Both orders of the pair are accepted, so callers need not know which collider was made
        // first. The list has to be read within the loop, since the next step replaces it.
        int n = 0;
        for (int i = 0; i < steps; ++i) {
            world.step(kStep);
            for (const ContactEvent& e : world.contactBegins())
                if ((e.a == x && e.b == y) || (e.a == y && e.b == x)) ++n;
        }
        return n;
    }
};

TEST_F(PhysicsWorldTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity along x after one step, mass 2, vector (4, 0, 0)
    };
    // With mass 2 and a step of 0.02 the four results are 0.04, 0.08, 2 and 4: the modes differ in
    // whether they divide by mass and whether they multiply by time.
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 4.0f * kStep},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        BodySettings settings;
        settings.mass = 2.0f;
        settings.useGravity = false;
        settings.angularDrag = 0.0f;
        Ball b = addBall({0.0f, 10.0f, 0.0f}, 0.25f, settings);
        world.addForce(b.body, {4.0f, 0.0f, 0.0f}, c.mode);
        world.step(kStep);
        EXPECT_NEAR(world.velocity(b.body).x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        world.step(kStep);  // continuous forces last one step only
        // If the force were kept for a second step, the first case would read 0.08 here instead of
        // 0.04.
        EXPECT_NEAR(world.velocity(b.body).x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // The collider goes first because destroying a body alone leaves its collider in the world
        // as a static one, where the next case's ball would be created.
        world.destroyCollider(b.collider);
        world.destroyBody(b.body);
    }
}

TEST_F(PhysicsWorldTest, ForceAtOffsetPointAlsoSpins) {
    BodySettings settings;
    settings.useGravity = false;
    Ball b = addBall({0.0f, 5.0f, 0.0f}, 0.5f, settings);
    // The point is the top of the ball, 0.5 above its centre, so the push along z also gives a
    // turning impulse of 0.5 about x. No step follows: an impulse shows in the velocities at once.
    world.addForceAtPosition(b.body, {0.0f, 0.0f, 1.0f}, {0.0f, 5.5f, 0.0f}, ForceMode::Impulse);
    EXPECT_NEAR(world.velocity(b.body).z, 1.0f, 1e-5f);
    EXPECT_GT(glm::length(world.angularVelocity(b.body)), 0.1f);
}

TEST_F(PhysicsWorldTest, GravityDragAndVelocityWrites) {
    BodySettings falling;
    falling.angularDrag = 0.0f;
    Ball f = addBall({0.0f, 100.0f, 0.0f}, 0.25f, falling);
    BodySettings floating;
    floating.useGravity = false;
    floating.drag = 1.0f;
    Ball d = addBall({10.0f, 100.0f, 0.0f}, 0.25f, floating);
    // The floating ball starts 10 units to the side of the falling one, so the two cannot touch
    // and each shows one effect alone.
    world.setVelocity(d.body, {10.0f, 0.0f, 0.0f});
    run(50);
    // Fifty steps are one second, so the speed equals the acceleration: 50 * 0.02 * 9.81.
    EXPECT_NEAR(world.velocity(f.body).y, -9.81f, 1e-3f);
    // Drag scales velocity by 1 / (1 + drag * dt) every step.
    EXPECT_NEAR(world.velocity(d.body).x, 10.0f / std::pow(1.0f + kStep, 50.0f), 1e-3f);
    // Exact equality is meant: without gravity, nothing may add even a rounding error to the
    // height.
    EXPECT_FLOAT_EQ(world.bodyPose(d.body).position.y, 100.0f);

    // The velocity is cleared so that only new acceleration can show. Gravity still acting would
    // give about -1.96 after these ten steps.
    world.setUseGravity(f.body, false);
    world.setVelocity(f.body, {0.0f, 0.0f, 0.0f});
    run(10);
    EXPECT_NEAR(world.velocity(f.body).y, 0.0f, 1e-6f);
}

TEST_F(PhysicsWorldTest, ContactBeginsOnceWithPointNormalAndVelocity) {
    const ColliderId floor = addFloor();
    // The ball's underside is 2.75 above the floor, so it lands at about sqrt(2 * 9.81 * 2.75) =
    // 7.3 units per second, well over the 5 asked for below.
    Ball ball = addBall({0.0f, 3.0f, 0.0f});
    int begins = 0;
    ContactEvent first;
    for (int i = 0; i < 300; ++i) {  // falls, bounces to rest, rests
        world.step(kStep);
        for (const ContactEvent& e : world.contactBegins()) {
            ASSERT_TRUE((e.a == floor && e.b == ball.collider) || (e.a == ball.collider && e.b == floor));
            // Only the first event is copied, as it carries the landing speed; the count goes on
            // so that a second begin would be noticed.
            if (begins++ == 0) first = e;
        }
    }
    EXPECT_EQ(begins, 1);
    // This looks at the last step alone, when the ball has long been at rest.
    EXPECT_TRUE(world.contactEnds().empty());
    // The floor was made first, so it is `a`; the normal points from the ball (b) to the floor (a).
    EXPECT_EQ(first.a, floor);
    EXPECT_NEAR(first.point.y, 0.0f, 0.05f);
    EXPECT_LT(first.normal.y, -0.99f);
    EXPECT_GT(first.relativeVelocity.y, 5.0f);  // floor still, ball falling: 0 - v
}

TEST_F(PhysicsWorldTest, EachNewTouchBeginsAgainAndSeparationEnds) {
    const ColliderId floor = addFloor();
    BodySettings bouncy;
    // The ball starts exactly on the floor, so the touch begins without a fall and the following
    // steps must not report it again.
    Ball ball = addBall({0.0f, 0.25f, 0.0f}, 0.25f, bouncy);
    EXPECT_EQ(countBegins(floor, ball.collider, 20), 1);
    int ends = 0;
    for (int hop = 0; hop < 3; ++hop) {
        // At 4 units per second the flight lasts 2 * 4 / 9.81 = 0.82 s, or about 41 steps. The 60
        // steps of a hop therefore cover both the take-off and the landing, and the next kick
        // starts from the floor.
        world.setVelocity(ball.body, {0.0f, 4.0f, 0.0f});
        for (int i = 0; i < 60; ++i) {
            world.step(kStep);
            for (const ContactEvent& e : world.contactEnds())
                if (e.a == floor && e.b == ball.collider) ++ends;
        }
    }
    EXPECT_EQ(ends, 3);
    world.setVelocity(ball.body, {0.0f, 4.0f, 0.0f});
    // The ball is still on the floor when this count starts, so the single begin is the landing
    // after the hop. Eighty steps leave room for the 41 or so in the air.
    EXPECT_EQ(countBegins(floor, ball.collider, 80), 1);
}

// A ball sliding and then rolling over a box touches it at one point: one contact for the solver all along,
// and one touch that never ends. A box lying on the same floor keeps its four corners.
TEST_F(PhysicsWorldTest, ABallRollingOverABoxTouchesItAtOnePoint) {
    const ColliderId floor = addFloor();
    BodySettings ball;
    ball.angularDrag = 0.3f;
    const Ball b = addBall({0.0f, 0.25f, 0.0f}, 0.25f, ball);
    world.setVelocity(b.body, {4.0f, 0.0f, 0.0f});
    int begins = 0, ends = 0;
    std::size_t mostPoints = 0;
    for (int i = 0; i < 150; ++i) {
        world.step(kStep);
        // The highest count over the whole run is kept, so that one extra point in a single step
        // is enough to fail the test.
        mostPoints = std::max(mostPoints, world.contactPointCount());
        // The comparison is added as 0 or 1. One order is enough here, because the floor was
        // created before the ball.
        for (const ContactEvent& e : world.contactBegins()) begins += e.a == floor && e.b == b.collider;
        for (const ContactEvent& e : world.contactEnds()) ends += e.a == floor && e.b == b.collider;
    }
    EXPECT_EQ(mostPoints, 1u);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 0);
    // Friction has turned the slide into a roll along the push, and the ball still goes.
    const glm::vec3 v = world.velocity(b.body);
    const glm::vec3 w = world.angularVelocity(b.body);
    EXPECT_GT(v.x, 1.0f);
    // Rolling without slipping means that speed equals spin times radius. Rolling towards +x turns
    // the ball negatively about z: at v.x = 2 the spin w.z would be -8, and 8 * 0.25 = 2.
    EXPECT_NEAR(-w.z * 0.25f, v.x, 0.05f * v.x);
    EXPECT_NEAR(world.bodyPose(b.body).position.z, 0.0f, 0.01f);
    EXPECT_NEAR(world.bodyPose(b.body).position.y, 0.25f, 0.01f);

    // The crate is set down at its resting height behind the ball, which has moved on towards +x.
    // The total is then 1 point for the ball plus 4 for the crate.
    const BodyId crate = world.createBody({}, at({-3.0f, 0.5f, 0.0f}));
    world.createCollider(box({1.0f, 1.0f, 1.0f}), crate, Pose{}, glm::vec3(1.0f));
    run(30);
    EXPECT_EQ(world.contactPointCount(), 5u);
}

TEST_F(PhysicsWorldTest, EventsOfAStepComeInCreationOrder) {
    const ColliderId floor = addFloor();
    std::vector<ColliderId> balls;
    // A fast one first (it reaches the floor through a swept contact), then balls made right to left; all land
    // in the same step.
    BodySettings fast;
    fast.useGravity = false;
    // The dart covers 150 * 0.02 = 3 units in a step but has only 1 unit of air below it.
    // Unstopped, its centre would end at y = -1.75, already under the floor's lower face at -1.
    const Ball dart = addBall({0.0f, 1.25f, 3.0f}, 0.25f, fast);
    world.setVelocity(dart.body, {0.0f, -150.0f, 0.0f});
    balls.push_back(dart.collider);
    // These balls start in contact at x = 5, 3, 1, -1, -3 and -5. Falling x makes their creation
    // order differ from a sort by position, so such a sort could not pass unnoticed.
    for (int i = 0; i < 6; ++i) balls.push_back(addBall({5.0f - 2.0f * static_cast<float>(i), 0.25f, 0.0f}).collider);
    world.step(kStep);
    std::vector<ColliderId> order;
    for (const ContactEvent& e : world.contactBegins()) {
        EXPECT_EQ(e.a, floor);
        order.push_back(e.b);
    }
    // The vectors are compared in order: the dart has to come first although its contact is found
    // by a sweep and those of the others are not.
    EXPECT_EQ(order, balls);
}

TEST_F(PhysicsWorldTest, FastBallDoesNotTunnel) {
    struct Case {
        float impulse;
        float thickness;
    };
    // The first case is the cannon's own shot; the others go far beyond what a step could catch unaided.
    const Case cases[] = {{20.0f, 1.0f}, {20.0f, 0.05f}, {100.0f, 0.1f}, {300.0f, 1.0f}};
    for (const Case& c : cases) {
        // A separate world per case keeps the wall and ball of one case out of the next.
        PhysicsWorld w;
        const ColliderId wall =
            w.createCollider(box({c.thickness, 4.0f, 4.0f}), {}, at({5.0f, 0.0f, 0.0f}), glm::vec3(1.0f));
        BodySettings settings;
        settings.useGravity = false;
        const BodyId ball = w.createBody(settings, at({0.0f, 0.0f, 0.0f}));
        const ColliderId ballCollider = w.createCollider(sphere(0.25f), ball, Pose{}, glm::vec3(1.0f));
        w.addForce(ball, {c.impulse, 0.0f, 0.0f}, ForceMode::Impulse);
        bool touched = false;
        for (int i = 0; i < 100; ++i) {
            w.step(kStep);
            for (const ContactEvent& e : w.contactBegins())
                touched |= (e.a == wall && e.b == ballCollider);
        }
        // The wall's centre is at 5, so a smaller x means the ball stayed on its near side. Even
        // the slowest ball would be at 40 after these two seconds if nothing had stopped it.
        EXPECT_LT(w.bodyPose(ball).position.x, 5.0f) << c.impulse << " through " << c.thickness;
        EXPECT_TRUE(touched) << c.impulse << " through " << c.thickness;
    }
}

TEST_F(PhysicsWorldTest, TriggerEntryExitAndAlreadyInside) {
    ColliderSettings zone = box({2.0f, 2.0f, 2.0f});
    zone.isTrigger = true;
    const ColliderId trigger = addStatic(zone, {0.0f, 5.0f, 0.0f});
    BodySettings settings;
    settings.useGravity = false;
    Ball ball = addBall({-3.0f, 5.0f, 0.0f}, 0.25f, settings);
    // The zone spans x from -1 to 1, so the ball enters at about -1.25 and leaves at about 1.25.
    // In two seconds it goes from -3 to 7, through the zone and well out again.
    world.setVelocity(ball.body, {5.0f, 0.0f, 0.0f});
    int enters = 0, exits = 0;
    for (int i = 0; i < 100; ++i) {
        world.step(kStep);
        for (const TriggerEvent& e : world.triggerEnters()) enters += (e.a == trigger && e.b == ball.collider);
        for (const TriggerEvent& e : world.triggerExits()) exits += (e.a == trigger && e.b == ball.collider);
        EXPECT_TRUE(world.contactBegins().empty());
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_GT(world.bodyPose(ball.body).position.x, 3.0f);  // a trigger does not stop anything

    // A resting box, asleep by now, inside a trigger that is switched on counts as entering.
    addFloor();
    PhysicsWorldTest::Ball resting = addBall({6.0f, 0.25f, 0.0f}, 0.25f);
    // Four seconds are enough to pass the world's sleep delay of 2 s. The first ball flies on
    // meanwhile and is far from this one by the end.
    run(200);
    ASSERT_TRUE(world.isSleeping(resting.body));
    // The collider is created disabled, so the steps before the switch make no pair. It keeps the
    // trigger flag that was set on the same settings above.
    zone.enabled = false;
    const ColliderId late = addStatic(zone, {6.0f, 0.5f, 0.0f});
    run(5);
    world.setColliderEnabled(late, true);
    world.step(kStep);
    // The zone also overlaps the floor, yet there is one event: a static trigger and a static
    // collider make no pair.
    ASSERT_EQ(world.triggerEnters().size(), 1u);
    // The trigger is `b` here because it was created after the ball. Code reading these events
    // must not take `a` to be the trigger.
    EXPECT_EQ(world.triggerEnters()[0].b, late);
    EXPECT_EQ(world.triggerEnters()[0].a, resting.collider);
    // Switched off and on again: a new entry, and leaving by switch-off is not an exit.
    world.setColliderEnabled(late, false);
    world.step(kStep);
    EXPECT_TRUE(world.triggerExits().empty());
    world.setColliderEnabled(late, true);
    world.step(kStep);
    EXPECT_EQ(world.triggerEnters().size(), 1u);
}

TEST_F(PhysicsWorldTest, TriggerOnABodyIgnoresItsOwnBodyAndFollowsIt) {
    BodySettings floating;
    floating.useGravity = false;
    const BodyId bomb = world.createBody(floating, at({0.0f, 3.0f, 0.0f}));
    // The solid sphere lies wholly inside the blast volume, so the two overlap all the time. Being
    // on one body, they must not report each other.
    world.createCollider(sphere(0.3f), bomb, Pose{}, glm::vec3(1.0f));
    ColliderSettings blast = sphere(1.5f);
    blast.isTrigger = true;
    const ColliderId volume = world.createCollider(blast, bomb, Pose{}, glm::vec3(1.0f));
    const BodyId target = world.createBody(floating, at({5.0f, 0.5f, 0.0f}));
    const ColliderId targetBox = world.createCollider(box({1.0f, 1.0f, 1.0f}), target, Pose{}, glm::vec3(1.0f));
    int enters = 0;
    for (int i = 0; i < 50; ++i) {
        world.step(kStep);
        enters += static_cast<int>(world.triggerEnters().size());
    }
    EXPECT_EQ(enters, 0);  // neither its own body nor the far box
    // The blast now reaches down to y = 0.5 while the target's top is at 1.0, so they overlap. The
    // solid sphere ends at 1.7 and stays clear of the box.
    world.teleportBody(bomb, at({5.0f, 2.0f, 0.0f}));
    world.step(kStep);
    ASSERT_EQ(world.triggerEnters().size(), 1u);
    EXPECT_EQ(world.triggerEnters()[0].a, volume);
    EXPECT_EQ(world.triggerEnters()[0].b, targetBox);
}

TEST_F(PhysicsWorldTest, LayerMatrixDecidesWhoCollides) {
    std::array<std::uint32_t, kLayerCount> masks;
    masks.fill(kAllLayers);
    // A pair collides only if both layers allow it, so clearing one bit on one side is enough. The
    // check below asks with the layers swapped to prove this.
    masks[8] &= ~(1u << 9);  // balls pass through layer 9; the other side need not say so
    world.setLayerCollisionMasks(masks);
    EXPECT_FALSE(world.layersCollide(9, 8));
    EXPECT_TRUE(world.layersCollide(8, 8));

    // The upper platform has its top at 0 and the lower one at -5. A ball that the upper one stops
    // rests at 0.25, and one that passes through it rests at -5 + 0.25 = -4.75.
    addStatic(box({10.0f, 1.0f, 10.0f}, 9), {0.0f, -0.5f, 0.0f});
    addStatic(box({10.0f, 1.0f, 10.0f}, 0), {0.0f, -5.5f, 0.0f});
    BodySettings ballSettings;
    ballSettings.layer = 8;
    Ball ball = addBall({0.0f, 2.0f, 0.0f}, 0.25f, ballSettings);
    BodySettings plain;
    Ball other = addBall({2.0f, 2.0f, 0.0f}, 0.25f, plain);
    run(150);
    EXPECT_NEAR(world.bodyPose(ball.body).position.y, -4.75f, 0.05f);
    EXPECT_NEAR(world.bodyPose(other.body).position.y, 0.25f, 0.05f);

    // The ball is already lying on the upper platform. The new layer has to reach its existing
    // collider and end a contact that is already made, or the ball would stay where it is.
    world.setBodyLayer(other.body, 8);
    run(150);
    EXPECT_NEAR(world.bodyPose(other.body).position.y, -4.75f, 0.05f);
}

TEST_F(PhysicsWorldTest, OverlapSphereFindsCollidersWithinRadiusByMask) {
    const ColliderId nearBox = addStatic(box({1.0f, 1.0f, 1.0f}, 3), {1.5f, 0.0f, 0.0f});    // surface at 1.0
    const ColliderId farBox = addStatic(box({1.0f, 1.0f, 1.0f}, 3), {3.0f, 0.0f, 0.0f});     // surface at 2.5
    ColliderSettings zone = sphere(0.5f, 4);
    zone.isTrigger = true;
    const ColliderId trigger = addStatic(zone, {0.0f, 1.5f, 0.0f});
    BodySettings settings;
    settings.useGravity = false;
    settings.layer = 5;
    Ball ball = addBall({-1.5f, 0.0f, 0.0f}, 0.25f, settings);
    world.teleportBody(ball.body, at({-1.2f, 0.0f, 0.0f}));  // queries see moves made between steps

    auto found = world.overlapSphere({0.0f, 0.0f, 0.0f}, 2.0f);
    // Results come in creation order, which lets whole vectors be compared. Distance is measured
    // to the surface: the box centred at 1.5 is 1.0 away.
    EXPECT_EQ(found, (std::vector<ColliderId>{nearBox, trigger, ball.collider}));
    EXPECT_EQ(world.overlapSphere({0.0f, 0.0f, 0.0f}, 2.0f, 1u << 3), (std::vector<ColliderId>{nearBox}));
    // The last argument is whether triggers are included; false drops the zone. The flag of
    // rayCast works the other way round.
    EXPECT_EQ(world.overlapSphere({0.0f, 0.0f, 0.0f}, 2.0f, kAllLayers, false),
              (std::vector<ColliderId>{nearBox, ball.collider}));
    EXPECT_EQ(world.overlapSphere({0.0f, 0.0f, 0.0f}, 3.0f, 1u << 3), (std::vector<ColliderId>{nearBox, farBox}));
    world.setColliderEnabled(nearBox, false);
    EXPECT_EQ(world.overlapSphere({0.0f, 0.0f, 0.0f}, 2.0f, 1u << 3), std::vector<ColliderId>{});
}

TEST_F(PhysicsWorldTest, RayCastHitsFirstWithDistancePointNormal) {
    const ColliderId wall = addStatic(box({1.0f, 4.0f, 4.0f}, 2), {5.0f, 0.0f, 0.0f});
    ColliderSettings zone = box({1.0f, 4.0f, 4.0f}, 1);
    zone.isTrigger = true;
    const ColliderId trigger = addStatic(zone, {2.0f, 0.0f, 0.0f});

    // The direction has length 2 on purpose. The distance must still be in world units: the
    // trigger's face is at 2 - 0.5 = 1.5, where an unscaled ray parameter would give 0.75.
    auto hit = world.rayCast({0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, trigger);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);

    // Here true means that triggers are skipped, so the ray passes the zone and reaches the wall
    // at 5 - 0.5 = 4.5.
    hit = world.rayCast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, kAllLayers, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);

    hit = world.rayCast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, 1u << 2);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    // The ray ends at 4.0, half a unit short of the wall's face. The next two miss because nothing
    // lies behind the origin and because a direction of zero length has no ray to cast.
    EXPECT_FALSE(world.rayCast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 4.0f, 1u << 2));
    EXPECT_FALSE(world.rayCast({0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 100.0f));
    EXPECT_FALSE(world.rayCast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 100.0f));
}

TEST_F(PhysicsWorldTest, CompoundReportsTheChildColliderAndQueriesSeeIt) {
    addFloor();
    const BodyId body = world.createBody({}, at({0.0f, 3.0f, 0.0f}));
    // A dumbbell: two balls on a bar; only the left ball is low enough to touch the step below it.
    const ColliderId left = world.createCollider(sphere(0.5f, 6), body, at({-1.0f, -0.5f, 0.0f}), glm::vec3(1.0f));
    const ColliderId right = world.createCollider(sphere(0.5f, 7), body, at({1.0f, 0.0f, 0.0f}), glm::vec3(1.0f));
    const ColliderId step = addStatic(box({1.0f, 1.0f, 1.0f}), {-1.0f, 1.0f, 0.0f});
    int leftHits = 0, rightHits = 0;
    // Thirty steps are 0.6 s. The right ball would need about 0.71 s of free fall to cover the 2.5
    // units to the floor, so a longer loop could count a hit on it.
    for (int i = 0; i < 30; ++i) {
        world.step(kStep);
        for (const ContactEvent& e : world.contactBegins()) {
            if (e.a == left && e.b == step) ++leftHits;  // by creation order
            if (e.a == right || e.b == right) ++rightHits;
        }
    }
    EXPECT_EQ(leftHits, 1);
    EXPECT_EQ(rightHits, 0);
    const Pose pose = world.bodyPose(body);
    // The body has tilted after the left ball's hit, so the child's centre has to be found by
    // turning its local offset with the body's rotation.
    const glm::vec3 rightCentre = pose.position + pose.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    auto hit = world.rayCast(rightCentre + glm::vec3(0.0f, 5.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, right);
    // The small query sphere lies inside the right ball. Two masks show that each child keeps its
    // own layer although both share one body.
    EXPECT_EQ(world.overlapSphere(rightCentre, 0.2f, 1u << 7), std::vector<ColliderId>{right});
    EXPECT_EQ(world.overlapSphere(rightCentre, 0.2f, 1u << 6), std::vector<ColliderId>{});
}

TEST_F(PhysicsWorldTest, DisabledColliderLetsBodiesThrough) {
    const ColliderId floor = addFloor();
    Ball ball = addBall({0.0f, 1.0f, 0.0f});
    run(100);
    EXPECT_NEAR(world.bodyPose(ball.body).position.y, 0.25f, 0.02f);
    // The floor is removed from under a ball that rests on it, so the ball has to start falling
    // without being pushed.
    world.setColliderEnabled(floor, false);
    EXPECT_FALSE(world.isColliderInWorld(floor));
    run(50);
    EXPECT_LT(world.bodyPose(ball.body).position.y, -1.0f);
    // Disabling the ball's own collider keeps the body falling but touching nothing.
    world.setColliderEnabled(floor, true);
    world.teleportBody(ball.body, at({0.0f, 2.0f, 0.0f}));
    world.setColliderEnabled(ball.collider, false);
    run(100);
    EXPECT_LT(world.bodyPose(ball.body).position.y, -1.0f);
}

TEST_F(PhysicsWorldTest, ExplosionPushesNearerBodiesHarderAndNoneBeyondRadius) {
    addFloor();
    const float distances[] = {1.0f, 2.0f, 4.0f, 6.0f};
    std::vector<BodyId> bodies;
    for (int i = 0; i < 4; ++i) {
        // Turning each box by another 1.5 radians around the centre keeps them from touching or
        // shielding one another.
        const float angle = static_cast<float>(i) * 1.5f;
        const glm::vec3 p(std::cos(angle) * distances[i], 0.5f, std::sin(angle) * distances[i]);
        const BodyId b = world.createBody({}, at(p));
        world.createCollider(box({1.0f, 1.0f, 1.0f}), b, Pose{}, glm::vec3(1.0f));
        bodies.push_back(b);
    }
    run(200);  // settle and fall asleep
    ASSERT_TRUE(world.isSleeping(bodies[3]));
    // The centre is at the height of the boxes' own centres, so the push is purely horizontal.
    const glm::vec3 centre(0.0f, 0.5f, 0.0f);
    // The boxes are asleep, so the impulse has to wake those within reach. Velocities are read
    // before another step, while floor friction has not yet slowed anything.
    for (const BodyId b : bodies) world.addExplosionForce(b, 10.0f, centre, 5.0f, 0.0f, ForceMode::Impulse);
    float last = 1e9f;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 v = world.velocity(bodies[i]);
        const glm::vec3 away = glm::normalize(world.bodyPose(bodies[i]).position - centre);
        EXPECT_GT(glm::dot(v, away), 0.0f);
        EXPECT_LT(glm::length(v), last);
        last = glm::length(v);
        // With mass 1 the speeds are 10 * (1 - d / 5): 8 at distance 1, 6 at 2 and 2 at 4.
        EXPECT_NEAR(glm::length(v), 10.0f * (1.0f - distances[i] / 5.0f), 0.05f);
    }
    EXPECT_EQ(world.velocity(bodies[3]), glm::vec3(0.0f));
    // The box at distance 6 gets no force, and a zero force must not wake it either.
    EXPECT_TRUE(world.isSleeping(bodies[3]));
}

// Steps until the body sleeps; the seconds it took, or -1 within the limit.
float secondsToSleep(PhysicsWorld& world, BodyId body, float limit) {
    // The clock t counts the steps done before the current one, hence the added step in the
    // result. A body that is already asleep gives 0.02, not 0. The -1 for a timeout fails the
    // lower bounds used by the callers.
    for (float t = 0.0f; t < limit; t += kStep) {
        world.step(kStep);
        if (world.isSleeping(body)) return t + kStep;
    }
    return -1.0f;
}

TEST_F(PhysicsWorldTest, ABodyWithASleepDelaySleepsThatLongAfterItLiesStill) {
    addFloor();
    BodySettings debris;
    debris.sleepDelay = 0.3f;
    // Crates are placed at their resting height, so there is no fall to add to the measured time.
    auto crate = [&](glm::vec3 p, const BodySettings& settings) {
        const BodyId b = world.createBody(settings, at(p));
        world.createCollider(box({1.0f, 1.0f, 1.0f}), b, Pose{}, glm::vec3(1.0f));
        return b;
    };
    const BodyId quick = crate({-3.0f, 0.5f, 0.0f}, debris);
    const BodyId plain = crate({3.0f, 0.5f, 0.0f}, {});
    const float quickSleeps = secondsToSleep(world, quick, 3.0f);
    EXPECT_GT(quickSleeps, 0.25f);
    EXPECT_LT(quickSleeps, 0.6f);
    EXPECT_FALSE(world.isSleeping(plain));  // the world's own 2 s
    // This clock starts when the quick crate fell asleep. Some 0.3 s of the 2 s have passed by
    // then, which is why the bound is 1.5 and not 2.
    EXPECT_GT(secondsToSleep(world, plain, 3.0f), 1.5f);

    // Pushed, it wakes, slides to a stop and waits its delay again from there.
    world.addForce(quick, {0.0f, 0.0f, 3.0f}, ForceMode::VelocityChange);
    world.step(kStep);
    EXPECT_FALSE(world.isSleeping(quick));
    // The result covers the slide as well as the full delay after it. A delay that had kept
    // running from before the push would end too soon.
    EXPECT_GT(secondsToSleep(world, quick, 3.0f), 0.3f);
    EXPECT_GT(world.bodyPose(quick).position.z, 0.3f);

    // Under a body without the delay it sleeps with that body's island, not before.
    const BodyId under = crate({8.0f, 0.5f, 0.0f}, debris);
    const BodyId over = crate({8.0f, 1.5f, 0.0f}, {});
    // One second is far more than the lower crate's 0.3 s but less than the 2 s of the upper one,
    // so the lower crate is awake only because of its neighbour.
    run(50);
    EXPECT_FALSE(world.isSleeping(under));
    // Any positive result means that it slept within the limit. Stepping stops at that moment, so
    // the next check shows that both went to sleep in the same step.
    EXPECT_GT(secondsToSleep(world, under, 3.0f), 0.0f);
    EXPECT_TRUE(world.isSleeping(over));
}

TEST(ExplosionForceRule, FallsOffLinearlyAndLiftsWithTheModifier) {
    // At the radius itself the falloff is 1 - 5 / 5 = 0. At 7 it would be negative and pull the
    // body inwards, so it has to be held at zero.
    EXPECT_EQ(computeExplosionForce(10.0f, {0, 0, 0}, 5.0f, 0.0f, {5.0f, 0, 0}), glm::vec3(0.0f));
    EXPECT_EQ(computeExplosionForce(10.0f, {0, 0, 0}, 5.0f, 0.0f, {7.0f, 0, 0}), glm::vec3(0.0f));
    const glm::vec3 half = computeExplosionForce(10.0f, {0, 0, 0}, 5.0f, 0.0f, {2.5f, 0, 0});
    EXPECT_NEAR(half.x, 5.0f, 1e-5f);
    EXPECT_NEAR(half.y, 0.0f, 1e-5f);
    const glm::vec3 lifted = computeExplosionForce(10.0f, {0, 0, 0}, 5.0f, 2.5f, {2.5f, 0, 0});
    // The modifier changes only the direction. The falloff still uses the true distance of 2.5,
    // which gives 10 * 0.5 = 5; the lowered centre is about 3.54 away and would give about 2.9.
    EXPECT_NEAR(glm::length(lifted), 5.0f, 1e-5f);
    EXPECT_NEAR(lifted.x, lifted.y, 1e-5f);  // pushed from 2.5 below the centre: 45 degrees up
    // A radius of zero means no falloff, so the full force arrives even 100 units away.
    EXPECT_NEAR(glm::length(computeExplosionForce(10.0f, {0, 0, 0}, 0.0f, 0.0f, {100.0f, 0, 0})), 10.0f, 1e-4f);
    // A body exactly at the centre has no direction away from it. It is pushed straight up at full
    // force, which avoids normalizing a zero vector.
    EXPECT_EQ(computeExplosionForce(10.0f, {1, 2, 3}, 5.0f, 0.0f, {1, 2, 3}), glm::vec3(0.0f, 10.0f, 0.0f));
}

TEST_F(PhysicsWorldTest, KinematicCarrierPushesABox) {
    addFloor();
    BodySettings carrierSettings;
    carrierSettings.isKinematic = true;
    const BodyId carrier = world.createBody(carrierSettings, at({-2.0f, 0.5f, 0.0f}));
    world.createCollider(box({1.0f, 1.0f, 2.0f}), carrier, Pose{}, glm::vec3(1.0f));
    const BodyId crate = world.createBody({}, at({0.0f, 0.5f, 0.0f}));
    world.createCollider(box({1.0f, 1.0f, 1.0f}), crate, Pose{}, glm::vec3(1.0f));
    // The crate is left to fall asleep first, so that the carrier's touch has to wake it as well
    // as push it.
    run(200);
    ASSERT_TRUE(world.isSleeping(crate));
    glm::vec3 p = world.bodyPose(carrier).position;
    for (int i = 0; i < 100; ++i) {
        // Each step moves the carrier 0.04, so it covers 4 units in 100 steps. Its front face
        // starts at -1.5 and meets the crate's face at -0.5 after about 25 of them.
        p.x += 2.0f * kStep;  // 2 units per second
        world.moveBody(carrier, at(p));
        world.step(kStep);
    }
    EXPECT_NEAR(world.bodyPose(carrier).position.x, 2.0f, 1e-4f);
    EXPECT_GT(world.bodyPose(crate).position.x, 2.4f);  // ahead of the carrier's front face at 2.5
    EXPECT_NEAR(world.bodyPose(crate).position.y, 0.5f, 0.1f);
    // The carrier's velocity is derived from its move, 0.04 / 0.02 = 2. It was never set directly.
    EXPECT_NEAR(world.velocity(carrier).x, 2.0f, 1e-3f);
}

// Two kinematic bodies never push each other; their touch is reported only when one of them asks for it, from
// its creation or from a switch while they already overlap, standing still.
TEST_F(PhysicsWorldTest, KinematicBodiesReportTheirTouchOnlyWhenOneAsks) {
    struct Case {
        bool asks, moves;
        int begins;
    };
    for (const Case c : {Case{false, true, 0}, Case{true, true, 1}, Case{true, false, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.asks << c.moves);
        PhysicsWorld w;
        BodySettings kinematic;
        kinematic.isKinematic = true;
        BodySettings asking = kinematic;
        // A mover that travels asks from its creation. The one standing still is created without
        // asking, so that its case tests the later switch alone.
        asking.kinematicContacts = c.asks && c.moves;
        // The box and the sphere touch while their centres are within 0.5 + 0.5 = 1 of each other.
        // Starting at -3 they are apart; at -0.5 they overlap from the first step.
        const BodyId mover = w.createBody(asking, at({c.moves ? -3.0f : -0.5f, 1.0f, 0.0f}));
        const ColliderId a = w.createCollider(box({1.0f, 1.0f, 1.0f}), mover, Pose{}, glm::vec3(1.0f));
        const BodyId still = w.createBody(kinematic, at({0.0f, 1.0f, 0.0f}));
        const ColliderId b = w.createCollider(sphere(0.5f), still, Pose{}, glm::vec3(1.0f));
        int begins = 0;
        glm::vec3 p = w.bodyPose(mover).position;
        for (int i = 0; i < 100; ++i) {
            if (c.moves) {
                // With 0.06 per step the mover goes from -3 to 3 in 100 steps. It overlaps the
                // other body for about 33 of them, yet only one begin may be counted.
                p.x += 3.0f * kStep;  // through the other one and out
                w.moveBody(mover, at(p));
            } else if (i == 10 && c.asks) {
                // Ten steps have already passed with the two overlapping and unreported. The
                // switch must make that standing overlap count as a new touch, without either body
                // moving.
                w.setKinematicContacts(mover, true);
            }
            w.step(kStep);
            for (const ContactEvent& e : w.contactBegins())
                if ((e.a == a && e.b == b) || (e.a == b && e.b == a)) ++begins;
        }
        EXPECT_EQ(begins, c.begins);
        EXPECT_NEAR(w.bodyPose(still).position.x, 0.0f, 1e-6f);
        EXPECT_NEAR(w.bodyPose(mover).position.x, c.moves ? 3.0f : -0.5f, 1e-4f);
    }
}

// What code moves between frames (an animated deck) travels evenly over the frame's steps, as a
// carrier moving all the while would; a move asked for within a step still takes one step.
TEST_F(PhysicsWorldTest, AMoveAskedForOverAFrameIsSpreadEvenlyOverItsSteps) {
    struct Case {
        bool overFrame;
        std::vector<float> xAfterEachStep;
    };
    for (const Case& c : {Case{true, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}}, Case{false, {0.6f, 0.6f, 0.6f}}}) {
        SCOPED_TRACE(c.overFrame ? "over the frame" : "within a step");
        PhysicsWorld w;
        BodySettings kinematic;
        kinematic.isKinematic = true;
        const BodyId deck = w.createBody(kinematic, at({0.0f, 0.0f, 0.0f}));
        w.createCollider(box({2.0f, 0.2f, 2.0f}), deck, Pose{}, glm::vec3(1.0f));
        w.step(kStep);
        w.moveBody(deck, at({0.6f, 0.0f, 0.0f}), c.overFrame);
        // The step count is given after the move and before the steps that carry it out. Six steps
        // over 0.6 units make 0.1 each; the move that was not asked for over a frame ignores it
        // and arrives in one step.
        w.spreadMoves(6);
        for (float x : c.xAfterEachStep) {
            w.step(kStep);
            EXPECT_NEAR(w.bodyPose(deck).position.x, x, 1e-4f);
        }
        if (c.overFrame) {
            // 0.1 / 0.02 = 5 units per second. Doing the whole move in one step would show as 30
            // and throw off whatever stands on the deck.
            EXPECT_NEAR(w.velocity(deck).x, 0.1f / kStep, 1e-2f) << "no faster than the frame's move asks";
        }
    }
}

TEST_F(PhysicsWorldTest, DeactivatedBodyLeavesTheWorldAndRelaunchesWhereItIsPut) {
    const ColliderId floor = addFloor();
    Ball ball = addBall({0.0f, 0.25f, 0.0f});
    EXPECT_EQ(countBegins(floor, ball.collider, 10), 1);
    world.setVelocity(ball.body, {3.0f, 0.0f, 0.0f});

    world.setBodyActive(ball.body, false);
    EXPECT_FALSE(world.isBodyInWorld(ball.body));
    EXPECT_FALSE(world.isColliderInWorld(ball.collider));
    // Leaving the world clears the velocity, so the 3 set above does not come back when the body
    // is activated again.
    EXPECT_EQ(world.velocity(ball.body), glm::vec3(0.0f));
    EXPECT_TRUE(world.overlapSphere({0.0f, 0.25f, 0.0f}, 0.5f, kAllLayers).size() == 1);  // the floor only
    run(10);
    // The ball was touching the floor when it was taken out. That touch is dropped without an end
    // event.
    EXPECT_TRUE(world.contactEnds().empty());
    EXPECT_FLOAT_EQ(world.bodyPose(ball.body).position.y, 0.25f);  // no gravity out of the world

    // The pool's relaunch: off, on, placed at the muzzle at rest, impulse on the next step.
    world.setBodyActive(ball.body, true);
    world.teleportBody(ball.body, at({0.0f, 5.0f, 0.0f}));
    world.setVelocity(ball.body, glm::vec3(0.0f));
    world.step(kStep);
    // One step of gravity lowers the ball by only 9.81 * 0.02 * 0.02, about 0.004, which the
    // tolerance allows for.
    EXPECT_NEAR(world.bodyPose(ball.body).position.y, 5.0f, 0.01f);
    world.addForce(ball.body, {0.0f, 0.0f, 20.0f}, ForceMode::Impulse);
    world.step(kStep);
    EXPECT_NEAR(world.velocity(ball.body).z, 20.0f, 1e-3f);
    EXPECT_NEAR(world.bodyPose(ball.body).position.z, 20.0f * kStep, 1e-3f);
    // Landing again is a new touch.
    EXPECT_EQ(countBegins(floor, ball.collider, 100), 1);

    // Relaunched while still on the floor (off and on between two steps): the touch starts anew.
    world.teleportBody(ball.body, at({0.0f, 0.25f, 0.0f}));
    world.setVelocity(ball.body, glm::vec3(0.0f));
    run(50);
    // No step runs between the two calls, so the ball is never seen apart from the floor. The old
    // touch must be forgotten all the same, or no begin would be reported.
    world.setBodyActive(ball.body, false);
    world.setBodyActive(ball.body, true);
    EXPECT_EQ(countBegins(floor, ball.collider, 5), 1);
}

TEST_F(PhysicsWorldTest, DestroyingBodiesAndCollidersBetweenStepsIsSafe) {
    const ColliderId floor = addFloor();
    std::vector<Ball> balls;
    for (int i = 0; i < 10; ++i) balls.push_back(addBall({static_cast<float>(i), 0.5f, 0.0f}));
    // Events name colliders that are destroyed while the events are read; later ids stay valid.
    for (int i = 0; i < 30; ++i) {
        world.step(kStep);
        for (const ContactEvent& e : world.contactBegins()) {
            const ColliderId other = e.a == floor ? e.b : e.a;
            // Destroying a collider must leave the event list being walked unchanged. The validity
            // check is there because an id in the list may already have been destroyed.
            if (world.isValid(other)) world.destroyCollider(other);
        }
    }
    for (const Ball& b : balls) EXPECT_FALSE(world.isValid(b.collider));
    // The old bodies are still there at this point, only without colliders.
    const Ball fresh = addBall({0.0f, 0.5f, 0.0f});
    EXPECT_FALSE(world.isValid(balls[9].collider));  // the reused slot is a new collider
    EXPECT_TRUE(world.isValid(fresh.collider));
    world.destroyBody(balls[0].body);
    // The stale id has to be recognized as such and must not hit another body.
    world.destroyBody(balls[0].body);  // a second time is refused
    EXPECT_EQ(countBegins(floor, fresh.collider, 20), 1);
    world.destroyBody(fresh.body);  // its collider stays, as a static one
    EXPECT_TRUE(world.isColliderInWorld(fresh.collider));
    // The collider no longer reports a body, as the one it belonged to is gone.
    EXPECT_FALSE(world.colliderBody(fresh.collider));
    run(5);
}

TEST_F(PhysicsWorldTest, DestroyingBodiesRightAfterTheirSweptContactIsSafe) {
    // A fast ball's swept contact outlives Bullet's step; destroying both bodies before the next step must not
    // leave anything pointing at them (run under the sanitizers to see it).
    for (int round = 0; round < 3; ++round) {
        BodySettings fast;
        fast.useGravity = false;
        const BodyId target = world.createBody(fast, at({0.0f, 0.0f, 0.0f}));
        const ColliderId targetBox = world.createCollider(box({1.0f, 1.0f, 1.0f}), target, Pose{}, glm::vec3(1.0f));
        // The dart's front starts 0.85 from the target's face and would move 2 units in the step,
        // so the contact is found by the sweep.
        const Ball dart = addBall({0.0f, 0.0f, -1.6f}, 0.25f, fast);
        world.setVelocity(dart.body, {0.0f, 0.0f, 100.0f});
        world.step(kStep);
        ASSERT_EQ(world.contactBegins().size(), 1u);
        // Colliders go before their bodies, so nothing stays behind as a static collider. Three
        // rounds also let new objects take the places of destroyed ones.
        world.destroyCollider(dart.collider);
        world.destroyBody(dart.body);
        world.destroyCollider(targetBox);
        world.destroyBody(target);
        world.step(kStep);
        EXPECT_TRUE(world.contactBegins().empty());
        EXPECT_TRUE(world.contactEnds().empty());  // they left the world: no exit
    }
}

TEST_F(PhysicsWorldTest, ChangingShapeAndPoseTakesEffect) {
    const ColliderId floor = addFloor();
    Ball ball = addBall({0.0f, 2.0f, 0.0f});
    run(100);
    EXPECT_NEAR(world.bodyPose(ball.body).position.y, 0.25f, 0.02f);
    ColliderShape bigger = world.colliderSettings(ball.collider).shape;
    bigger.radius = 1.0f;
    // The ball rests at 0.25 when its radius grows to 1.0, so it is suddenly 0.75 deep in the
    // floor and has to be pushed out to its new height.
    world.setColliderShape(ball.collider, bigger);
    run(100);
    EXPECT_NEAR(world.bodyPose(ball.body).position.y, 1.0f, 0.02f);
    // The floor's top is now at -2.5 + 0.5 = -2, so the ball of radius 1 follows it down and rests
    // at -1.
    world.setColliderPose(floor, at({0.0f, -2.5f, 0.0f}), glm::vec3(1.0f));  // the floor drops (animated)
    run(100);
    EXPECT_NEAR(world.bodyPose(ball.body).position.y, -1.0f, 0.02f);
    // Scaled by 3 the floor is 3 thick around -1.5, which puts its top back at 0. The ball must be
    // lifted from -1 to 1.
    world.setColliderPose(floor, at({0.0f, -1.5f, 0.0f}), glm::vec3(1.0f, 3.0f, 1.0f));  // and thickens
    run(100);
    EXPECT_NEAR(world.bodyPose(ball.body).position.y, 1.0f, 0.05f);
}

// Builds a busy little scene from a seed: stacks, flying balls and a few triggers.
std::vector<glm::vec3> simulate(std::uint32_t seed, int steps) {
    PhysicsWorld w;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> spread(-3.0f, 3.0f);
    w.createCollider(box({40.0f, 1.0f, 40.0f}), {}, at({0.0f, -0.5f, 0.0f}), glm::vec3(1.0f));
    std::vector<BodyId> bodies;
    for (int i = 0; i < 60; ++i) {
        // The braces fix the order of the two random draws from left to right. Passed as plain
        // constructor arguments their order would be unspecified and could differ between
        // compilers. Heights repeat from 0.5 to 5.5 every six boxes.
        const BodyId b = w.createBody({}, at({spread(random), 0.5f + static_cast<float>(i % 6), spread(random)}));
        w.createCollider(box({1.0f, 1.0f, 1.0f}), b, Pose{}, glm::vec3(1.0f));
        bodies.push_back(b);
    }
    ColliderSettings zone = box({2.0f, 2.0f, 2.0f});
    zone.isTrigger = true;
    w.createCollider(zone, {}, at({0.0f, 1.0f, 0.0f}), glm::vec3(1.0f));
    for (int s = 0; s < steps; ++s) {
        // A ball is fired at steps 0, 10, 20 and so on, so 300 steps add 30 balls to the 60 boxes.
        // Creating bodies while the pile is moving is part of what has to be repeatable.
        if (s % 10 == 0) {
            const BodyId ball = w.createBody({}, at({spread(random), 2.0f, -10.0f}));
            w.createCollider(sphere(0.25f), ball, Pose{}, glm::vec3(1.0f));
            w.addForce(ball, {spread(random), 2.0f, 20.0f}, ForceMode::Impulse);
            bodies.push_back(ball);
        }
        w.step(kStep);
    }
    std::vector<glm::vec3> positions;
    // Positions come out in creation order, so the same index means the same body in two runs.
    for (const BodyId b : bodies) positions.push_back(w.bodyPose(b).position);
    return positions;
}

TEST(PhysicsDeterminism, SameSceneSameSeedSamePositions) {
    // Each call builds its own world. A result that depended on memory addresses or on state kept
    // between worlds would make the runs differ.
    const auto first = simulate(7, 300);
    const auto second = simulate(7, 300);
    ASSERT_EQ(first.size(), second.size());
    // No tolerance is used, because a tiny difference in a pile of contacts soon grows into a
    // visible one.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;  // bit for bit
    EXPECT_NE(first, simulate(8, 300));  // and the seed matters
}

}  // namespace
}  // namespace cc
