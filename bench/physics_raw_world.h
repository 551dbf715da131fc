/*
 * Builds a Bullet scene from a BenchLayout: a static floor, then boxes, debris and parked balls,
 * each dynamic body going through add(). Each step() first calls launchNext(), which pushes the
 * ball placed one step earlier and places the next one, then simulates one step and copies out the
 * poses of awake bodies. The order in which bodies are added fixes the index that bodies, states
 * and poses share.
 */
#pragma once

// The benchmark world built on Bullet alone, written the way a careful raw Bullet user would.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "physics_bench_world.h"

namespace cc::bench {

// The same settings the engine gives its bodies.
struct RawWorld {
    // The dispatcher takes the configuration's address and the world takes all four parts, so they
    // must be declared in this order.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // The floor's shape comes first, so body i uses shapes[i + 1].
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> balls;
    std::vector<glm::vec3> aims;
    std::unique_ptr<btCollisionObject> floor;
    std::vector<btTransform> poses;  // what a renderer would read back
    int launched = 0;
    btRigidBody* pendingShot = nullptr;
    btVector3 pendingImpulse{0.0f, 0.0f, 0.0f};

    explicit RawWorld(const BenchLayout& layout) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Bullet takes half extents: the 1 m thick floor passes 0.5 and, centred at y = -0.5, has
        // its top at y = 0.
        shapes.emplace_back(new btBoxShape(btVector3(kFloorSize.x / 2, kFloorSize.y / 2, kFloorSize.z / 2)));
        floor = std::make_unique<btCollisionObject>();
        floor->setCollisionShape(shapes.back().get());
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        floor->setFriction(0.6f);
        floor->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(floor.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // Bullet skips pairs in which neither object is active, so a sleeping floor costs nothing
        // under sleeping boxes.
        floor->forceActivationState(ISLAND_SLEEPING);
        for (const glm::vec3& p : layout.boxes) add(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)), p);
        const float d = kDebrisSize / 2;
        for (const glm::vec3& p : layout.debris) add(new btBoxShape(btVector3(d, d, d)), p);
        for (std::size_t i = 0; i < layout.ballAims.size(); ++i) {
            balls.push_back(add(new btSphereShape(kBallRadius), kCannon + glm::vec3(0.0f, 0.0f, -2.0f * i)));
            // Has to follow add(), because addRigidBody gives the body the world's gravity.
            balls.back()->setGravity(btVector3(0.0f, 0.0f, 0.0f));  // parked until its first launch
            balls.back()->setFlags(balls.back()->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        }
        aims = layout.ballAims;
    }

    // Takes ownership of the shape and gives every body a mass of 1, so an impulse equals a change
    // of velocity.
    btRigidBody* add(btCollisionShape* shape, glm::vec3 p) {
        shapes.emplace_back(shape);
        btVector3 inertia;
        shape->calculateLocalInertia(1.0f, inertia);
        states.emplace_back(new btDefaultMotionState(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, states.back().get(), shape, inertia);
        info.m_friction = 0.6f;
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.1f;
        bodies.emplace_back(new btRigidBody(info));
        btRigidBody* body = bodies.back().get();
        // Same damping the engine derives from its defaults (drag 0, angular drag 0.05 at 0.02 s).
        const float factor = 1.0f / (1.0f + 0.05f * kBenchStep);
        // Bullet scales velocity by (1 - damping)^dt. Here factor is 1/1.001 = 0.999, its 50th
        // power about 0.951 and the damping about 0.049, which over one 0.02 s step gives 0.999
        // again.
        body->setDamping(0.0f, 1.0f - std::pow(factor, 1.0f / kBenchStep));
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = 0.5f * (hi - lo);
        const float inner = std::min({half.x(), half.y(), half.z()});
        // Sweeping starts once a body moves further than this in a step. A ball has 0.25, and at
        // 20 m/s it covers 0.4 m per step, so it is swept.
        body->setCcdMotionThreshold(inner);
        body->setCcdSweptSphereRadius(0.5f * inner);
        world.addRigidBody(body);
        poses.emplace_back();
        return body;
    }

    // The engine's relaunch, call for call: the ball leaves the world, is put at the muzzle at rest and comes
    // back; the impulse follows at the next step.
    void launchNext() {
        // Runs before the next ball is chosen, since pendingShot holds only one; the first step
        // has nothing to push.
        if (pendingShot) {
            pendingShot->applyCentralImpulse(pendingImpulse);
            pendingShot = nullptr;
        }
        if (balls.empty()) return;
        // Goes round the balls in turn: with 120 of them, each is relaunched every 120 steps.
        const std::size_t i = static_cast<std::size_t>(launched++) % balls.size();
        btRigidBody* ball = balls[i];
        world.removeRigidBody(ball);
        const glm::vec3 m = muzzleOf(i);
        const btTransform muzzle(btQuaternion::getIdentity(), btVector3(m.x, m.y, m.z));
        ball->setCenterOfMassTransform(muzzle);
        // The motion state keeps its own copy of the pose, which moving the body does not change.
        ball->getMotionState()->setWorldTransform(muzzle);
        ball->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        ball->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        ball->clearForces();
        // Ends the parking: while this flag is set, addRigidBody leaves the body's own gravity
        // alone.
        ball->setFlags(ball->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        ball->setGravity(world.getGravity());
        world.addRigidBody(ball);
        // A ball that fell asleep would otherwise stay still at the muzzle.
        ball->activate(true);
        pendingShot = ball;
        pendingImpulse = btVector3(aims[i].x, aims[i].y, aims[i].z);
    }

    // Sum of all distances from the origin: equal sums mean the same simulation.
    double checksum() const {
        double sum = 0.0;
        for (const auto& b : bodies) sum += b->getWorldTransform().getOrigin().length();
        return sum;
    }

    void step() {
        launchNext();
        // With 0 substeps Bullet advances by exactly the time given, with no accumulator or
        // interpolation.
        world.stepSimulation(kBenchStep, 0, kBenchStep);
        // A sleeping body has not moved, so its last copied pose still holds.
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i]->isActive()) states[i]->getWorldTransform(poses[i]);
    }
};

}  // namespace cc::bench
