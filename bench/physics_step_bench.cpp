// Raw Bullet against the engine's physics step, on the same world: flying balls (one relaunched from the cannon
// every step, as the pool does), stacks of boxes, heaps of debris and a floor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "physics_bench_world.h"
#include "platform/physics/physics_world.h"

namespace cc::bench {
namespace {

constexpr int kWarmSteps = 100;
constexpr int kTimedSteps = 200;
constexpr int kReferenceBodies = 2020;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double& bestRawStep() {
    static double best = std::numeric_limits<double>::infinity();
    return best;
}

// The same settings the engine gives its bodies, written the way a careful raw Bullet user would.
struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> balls;
    std::vector<glm::vec3> aims;
    std::unique_ptr<btCollisionObject> floor;
    std::vector<btTransform> poses;  // what a renderer would read back
    int launched = 0;

    explicit RawWorld(const BenchLayout& layout) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        shapes.emplace_back(new btBoxShape(btVector3(kFloorSize.x / 2, kFloorSize.y / 2, kFloorSize.z / 2)));
        floor = std::make_unique<btCollisionObject>();
        floor->setCollisionShape(shapes.back().get());
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        floor->setFriction(0.6f);
        floor->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(floor.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        floor->forceActivationState(ISLAND_SLEEPING);
        for (const glm::vec3& p : layout.boxes) add(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)), p);
        const float d = kDebrisSize / 2;
        for (const glm::vec3& p : layout.debris) add(new btBoxShape(btVector3(d, d, d)), p);
        for (std::size_t i = 0; i < layout.ballAims.size(); ++i) {
            balls.push_back(add(new btSphereShape(kBallRadius), kCannon + glm::vec3(0.0f, 0.0f, -2.0f * i)));
            balls.back()->setGravity(btVector3(0.0f, 0.0f, 0.0f));  // parked until its first launch
            balls.back()->setFlags(BT_DISABLE_WORLD_GRAVITY);
        }
        aims = layout.ballAims;
    }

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
        body->setDamping(0.0f, 1.0f - std::pow(factor, 1.0f / kBenchStep));
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = 0.5f * (hi - lo);
        const float inner = std::min({half.x(), half.y(), half.z()});
        body->setCcdMotionThreshold(inner);
        body->setCcdSweptSphereRadius(0.5f * inner);
        world.addRigidBody(body);
        poses.emplace_back();
        return body;
    }

    void launchNext() {
        if (balls.empty()) return;
        const std::size_t i = static_cast<std::size_t>(launched++) % balls.size();
        btRigidBody* ball = balls[i];
        const btTransform muzzle(btQuaternion::getIdentity(), btVector3(kCannon.x, kCannon.y, kCannon.z));
        ball->setWorldTransform(muzzle);
        ball->setInterpolationWorldTransform(muzzle);
        ball->getMotionState()->setWorldTransform(muzzle);
        ball->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        ball->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        ball->setFlags(0);
        ball->setGravity(world.getGravity());
        ball->activate(true);
        ball->applyCentralImpulse(btVector3(aims[i].x, aims[i].y, aims[i].z));
    }

    void step() {
        launchNext();
        world.stepSimulation(kBenchStep, 0, kBenchStep);
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i]->isActive()) states[i]->getWorldTransform(poses[i]);
    }
};

// The engine's server with the same scene; the engine adds its event collection and pose reading.
struct EngineWorld {
    PhysicsWorld world;
    std::vector<BodyId> balls;
    std::vector<glm::vec3> aims;
    std::vector<Pose> poses;
    int launched = 0;
    std::size_t events = 0;

    explicit EngineWorld(const BenchLayout& layout) {
        ColliderSettings floor;
        floor.shape.size = kFloorSize;
        world.createCollider(floor, {}, Pose{{0.0f, -0.5f, 0.0f}}, glm::vec3(1.0f));
        ColliderSettings box;
        box.shape.size = glm::vec3(kBoxSize);
        for (const glm::vec3& p : layout.boxes) add(box, p, true);
        ColliderSettings piece;
        piece.shape.size = glm::vec3(kDebrisSize);
        for (const glm::vec3& p : layout.debris) add(piece, p, true);
        ColliderSettings ball;
        ball.shape.kind = ShapeKind::Sphere;
        ball.shape.radius = kBallRadius;
        for (std::size_t i = 0; i < layout.ballAims.size(); ++i)
            balls.push_back(add(ball, kCannon + glm::vec3(0.0f, 0.0f, -2.0f * i), false));
        aims = layout.ballAims;
        poses.resize(world.bodyCount());
    }

    BodyId add(const ColliderSettings& collider, glm::vec3 p, bool gravity) {
        BodySettings settings;
        settings.useGravity = gravity;
        const BodyId body = world.createBody(settings, Pose{p});
        world.createCollider(collider, body, Pose{}, glm::vec3(1.0f));
        return body;
    }

    void launchNext() {
        if (balls.empty()) return;
        const std::size_t i = static_cast<std::size_t>(launched++) % balls.size();
        const BodyId ball = balls[i];
        world.setBodyActive(ball, false);
        world.setBodyActive(ball, true);
        world.teleportBody(ball, Pose{kCannon});
        world.setVelocity(ball, glm::vec3(0.0f));
        world.setUseGravity(ball, true);
        world.addForce(ball, aims[i], ForceMode::Impulse);
    }

    void step() {
        launchNext();
        world.step(kBenchStep);
        for (const BodyId b : world.movedBodies()) poses[b.slot] = world.bodyPose(b);
        events += world.contactBegins().size() + world.triggerEnters().size();
    }
};

template <typename World>
void runSteps(benchmark::State& state, int bodies, double* perStep) {
    const BenchLayout layout = makeBenchLayout(bodies);
    World world(layout);
    for (int i = 0; i < kWarmSteps; ++i) world.step();
    const double start = threadSeconds();
    for (auto _ : state) world.step();
    *perStep = (threadSeconds() - start) / static_cast<double>(state.iterations());
}

void BM_PhysicsStep_RawBullet(benchmark::State& state) {
    double perStep = 0.0;
    runSteps<RawWorld>(state, kReferenceBodies, &perStep);
    bestRawStep() = std::min(bestRawStep(), perStep);
    state.counters["cpu_ms_per_step"] = perStep * 1e3;
}

void BM_PhysicsStep_Engine(benchmark::State& state) {
    double perStep = 0.0;
    runSteps<EngineWorld>(state, kReferenceBodies, &perStep);
    state.counters["cpu_ms_per_step"] = perStep * 1e3;
    if (std::isfinite(bestRawStep())) state.counters["ratio_to_raw"] = perStep / bestRawStep();
}

void BM_PhysicsStep_EngineScaling(benchmark::State& state) {
    double perStep = 0.0;
    runSteps<EngineWorld>(state, static_cast<int>(state.range(0)), &perStep);
    state.counters["cpu_ms_per_step"] = perStep * 1e3;
}

BENCHMARK(BM_PhysicsStep_RawBullet)->Iterations(kTimedSteps)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStep_Engine)->Iterations(kTimedSteps)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStep_EngineScaling)
    ->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)
    ->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cc::bench
