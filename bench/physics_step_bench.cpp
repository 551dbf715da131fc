// Raw Bullet against the engine's physics step, on the same world: flying balls (one relaunched from the cannon
// every step, as the ball pool does), stacks of boxes, heaps of debris and a floor.
//   BM_PhysicsStep_RawBullet  Bullet alone: step, then read back the poses of the bodies that moved.
//   BM_PhysicsStep_Engine     one engine frame of one physics step, through objects, components and behaviours:
//                             the pool's relaunch (deactivate/activate, placement, impulse next step), transform
//                             sync both ways, contact/trigger collection and dispatch to behaviours with empty hooks.
//   BM_PhysicsStep_Server     the physics server alone (no objects), to show where the engine's cost sits.
// Each run goes through four layouts of that world: each is built fresh, settles for kWarmSteps untimed, and
// then kTimedSteps steps are timed (thread CPU time). The engine and server runs step a raw Bullet world of the
// same layout in turn with their own, and report ratio_to_raw = their time / raw's time in that same run.

#include <benchmark/benchmark.h>

#include <array>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "physics_bench_world.h"
#include "physics_raw_world.h"
#include "thread_clock.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace cc::bench {
namespace {

constexpr int kWarmSteps = 60;
constexpr int kTimedSteps = 100;
constexpr std::array<std::uint32_t, 4> kLayoutSeeds{11, 22, 33, 44};
constexpr int kRunSteps = kTimedSteps * static_cast<int>(kLayoutSeeds.size());
constexpr int kReferenceBodies = 2020;

// --- the engine, through objects

// Every dynamic object carries one: its hooks are called, and do nothing.
class EmptyHooks : public Behaviour {
public:
    void onContact(const Contact&) override {}
    void onTriggerEnter(Collider&) override {}
    void onTriggerExit(Collider&) override {}
};

// The pooled ball: placed at the muzzle when activated, pushed at the next physics step.
class BenchBall : public Behaviour {
public:
    glm::vec3 aim{0.0f};
    std::size_t index = 0;
    bool pending = false;
    bool parked = true;

    void onActivate() override {
        if (parked) return;
        transform().setPose(muzzleOf(index), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        RigidBody* rb = gameObject().getComponent<RigidBody>();
        rb->setVelocity(glm::vec3(0.0f));
        rb->setUseGravity(true);
        pending = true;
    }
    void onPhysicsStep() override {
        if (!pending) return;
        gameObject().getComponent<RigidBody>()->addForce(aim, ForceMode::Impulse);
        pending = false;
    }
    void onContact(const Contact&) override {}
};

// Relaunches the next ball every step, as the update control does with the pool's shots.
class BenchPool : public Behaviour {
public:
    std::vector<GameObject*> balls;
    std::size_t next = 0;
    void onPhysicsStep() override {
        if (balls.empty()) return;
        GameObject* ball = balls[next++ % balls.size()];
        ball->getComponent<BenchBall>()->parked = false;
        ball->setActive(false);
        ball->setActive(true);
    }
};

struct EngineWorld {
    std::unique_ptr<Engine> engine;

    explicit EngineWorld(const BenchLayout& layout) {
        EngineOptions options;
        options.createDefaultSystems = false;  // physics only: no UI, animation or audio in this measurement
        engine = std::make_unique<Engine>(options);
        engine->addSystem(std::make_unique<PhysicsSystem>());
        engine->setFixedStep(kBenchStep);
        GameObject& floor = engine->createObject("floor");
        floor.setTag("floor");
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<BoxCollider>().setSize(kFloorSize);
        for (const glm::vec3& p : layout.boxes) addBox("box", p, kBoxSize);
        for (const glm::vec3& p : layout.debris) addBox("piece", p, kDebrisSize);
        auto& pool = engine->createObject("pool").addComponent<BenchPool>();
        for (std::size_t i = 0; i < layout.ballAims.size(); ++i) {
            GameObject& ball = engine->createObject("ball");
            ball.setTag("ball");
            ball.transform().setPosition(kCannon + glm::vec3(0.0f, 0.0f, -2.0f * static_cast<float>(i)));
            auto& rb = ball.addComponent<RigidBody>();
            rb.setUseGravity(false);  // parked until its first launch
            ball.addComponent<SphereCollider>().setRadius(kBallRadius);
            auto& shot = ball.addComponent<BenchBall>();
            shot.aim = layout.ballAims[i];
            shot.index = i;
            pool.balls.push_back(&ball);
            bodies.push_back(&ball);
        }
    }

    double checksum() const {
        double sum = 0.0;
        for (const GameObject* o : bodies) sum += glm::length(o->transform().position());
        return sum;
    }
    std::vector<GameObject*> bodies;

    void addBox(const char* name, glm::vec3 p, float size) {
        GameObject& o = engine->createObject(name);
        bodies.push_back(&o);
        o.transform().setPosition(p);
        o.addComponent<RigidBody>();
        o.addComponent<BoxCollider>().setSize(glm::vec3(size));
        o.addComponent<EmptyHooks>();
    }

    void step() { engine->iterate(kBenchStep); }
};

// --- the server alone, same scene and the same relaunch as the raw world

struct ServerWorld {
    PhysicsWorld world;
    std::vector<BodyId> balls;
    std::vector<glm::vec3> aims;
    std::vector<Pose> poses;
    int launched = 0;
    std::size_t events = 0;
    std::optional<BodyId> pendingShot;
    glm::vec3 pendingImpulse{0.0f};

    double checksum() const {
        double sum = 0.0;
        for (std::uint32_t i = 0; i < bodyIds.size(); ++i) sum += glm::length(world.bodyPose(bodyIds[i]).position);
        return sum;
    }
    std::vector<BodyId> bodyIds;

    explicit ServerWorld(const BenchLayout& layout) {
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
            balls.push_back(add(ball, kCannon + glm::vec3(0.0f, 0.0f, -2.0f * static_cast<float>(i)), false));
        aims = layout.ballAims;
        poses.resize(world.bodyCount());
    }

    BodyId add(const ColliderSettings& collider, glm::vec3 p, bool gravity) {
        BodySettings settings;
        settings.useGravity = gravity;
        const BodyId body = world.createBody(settings, Pose{p});
        world.createCollider(collider, body, Pose{}, glm::vec3(1.0f));
        bodyIds.push_back(body);
        return body;
    }

    void step() {
        if (pendingShot) world.addForce(*pendingShot, pendingImpulse, ForceMode::Impulse);
        pendingShot.reset();
        if (!balls.empty()) {
            const std::size_t i = static_cast<std::size_t>(launched++) % balls.size();
            world.setBodyActive(balls[i], false);
            world.setBodyActive(balls[i], true);
            world.teleportBody(balls[i], Pose{muzzleOf(i)});
            world.setVelocity(balls[i], glm::vec3(0.0f));
            world.setUseGravity(balls[i], true);
            pendingShot = balls[i];
            pendingImpulse = aims[i];
        }
        world.step(kBenchStep);
        for (const BodyId b : world.movedBodies()) poses[b.slot] = world.bodyPose(b);
        events += world.contactBegins().size() + world.triggerEnters().size();
    }
};

// Runs kTimedSteps steps on each of the layouts in turn (each built fresh and settled first, untimed) and returns
// the thread CPU time per step. Several layouts, the same for every benchmark, even out how a chaotic
// simulation happens to go: the worlds are the same, but their stories part after a few dozen steps.
template <typename World>
double runSteps(benchmark::State& state, int bodies) {
    std::unique_ptr<World> world;
    std::size_t layout = 0;
    int stepInLayout = kTimedSteps;
    double spent = 0.0;
    double sum = 0.0;
    for (auto _ : state) {
        if (stepInLayout == kTimedSteps) {
            state.PauseTiming();
            if (world) sum += world->checksum();
            world.reset();
            world = std::make_unique<World>(makeBenchLayout(bodies, kLayoutSeeds[layout++ % kLayoutSeeds.size()]));
            for (int i = 0; i < kWarmSteps; ++i) world->step();
            stepInLayout = 0;
            state.ResumeTiming();
        }
        const double start = threadSeconds();
        world->step();
        spent += threadSeconds() - start;
        ++stepInLayout;
    }
    if (world) sum += world->checksum();
    const double perStep = spent / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_step"] = perStep * 1e3;
    state.counters["bodies"] = bodies;
    state.counters["checksum"] = sum;
    return perStep;
}

void BM_PhysicsStep_RawBullet(benchmark::State& state) { runSteps<RawWorld>(state, kReferenceBodies); }

// The engine's step, timed against raw Bullet in the same run: both worlds are built from the same layout and
// stepped in turn, one step each, so that a busy machine slows both alike. Time is the engine's step;
// raw_ms_per_step is raw Bullet's, interleaved; ratio_to_raw is engine / raw.
void BM_PhysicsStep_Engine(benchmark::State& state) {
    std::unique_ptr<EngineWorld> engine;
    std::unique_ptr<RawWorld> raw;
    std::size_t layout = 0;
    int stepInLayout = kTimedSteps;
    double engineTime = 0.0, rawTime = 0.0, sum = 0.0;
    for (auto _ : state) {
        if (stepInLayout == kTimedSteps) {
            state.PauseTiming();
            if (engine) sum += engine->checksum();
            engine.reset();
            raw.reset();
            const BenchLayout l = makeBenchLayout(kReferenceBodies, kLayoutSeeds[layout++ % kLayoutSeeds.size()]);
            raw = std::make_unique<RawWorld>(l);
            engine = std::make_unique<EngineWorld>(l);
            for (int i = 0; i < kWarmSteps; ++i) {
                raw->step();
                engine->step();
            }
            stepInLayout = 0;
            state.ResumeTiming();
        }
        const double t0 = threadSeconds();
        raw->step();
        const double t1 = threadSeconds();
        engine->step();
        const double t2 = threadSeconds();
        rawTime += t1 - t0;
        engineTime += t2 - t1;
        state.SetIterationTime(t2 - t1);
        ++stepInLayout;
    }
    if (engine) sum += engine->checksum();
    const auto n = static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_step"] = engineTime / n * 1e3;
    state.counters["raw_ms_per_step"] = rawTime / n * 1e3;
    state.counters["ratio_to_raw"] = engineTime / rawTime;
    state.counters["bodies"] = kReferenceBodies;
    state.counters["checksum"] = sum;
}

// The physics server alone, interleaved with raw Bullet the same way.
void BM_PhysicsStep_Server(benchmark::State& state) {
    std::unique_ptr<ServerWorld> server;
    std::unique_ptr<RawWorld> raw;
    std::size_t layout = 0;
    int stepInLayout = kTimedSteps;
    double serverTime = 0.0, rawTime = 0.0;
    for (auto _ : state) {
        if (stepInLayout == kTimedSteps) {
            state.PauseTiming();
            server.reset();
            raw.reset();
            const BenchLayout l = makeBenchLayout(kReferenceBodies, kLayoutSeeds[layout++ % kLayoutSeeds.size()]);
            raw = std::make_unique<RawWorld>(l);
            server = std::make_unique<ServerWorld>(l);
            for (int i = 0; i < kWarmSteps; ++i) {
                raw->step();
                server->step();
            }
            stepInLayout = 0;
            state.ResumeTiming();
        }
        const double t0 = threadSeconds();
        raw->step();
        const double t1 = threadSeconds();
        server->step();
        const double t2 = threadSeconds();
        rawTime += t1 - t0;
        serverTime += t2 - t1;
        state.SetIterationTime(t2 - t1);
        ++stepInLayout;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_step"] = serverTime / n * 1e3;
    state.counters["raw_ms_per_step"] = rawTime / n * 1e3;
    state.counters["ratio_to_raw"] = serverTime / rawTime;
}

void BM_PhysicsStep_EngineScaling(benchmark::State& state) {
    runSteps<EngineWorld>(state, static_cast<int>(state.range(0)));
}

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_PhysicsStep_RawBullet)
    ->Iterations(kRunSteps)->Repetitions(3)->ComputeStatistics("min", fastest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStep_Engine)
    ->Iterations(kRunSteps)->Repetitions(3)->UseManualTime()->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStep_Server)->Iterations(kRunSteps)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStep_EngineScaling)
    ->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)
    ->Iterations(kRunSteps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cc::bench
