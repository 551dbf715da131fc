// Costs of the engine core: hook dispatch, routine resumption, scene load.
#include <benchmark/benchmark.h>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_library.h"

using namespace cc;

namespace {

struct FrameWork : Behaviour {
    int n = 0;
    void onFrame() override { ++n; }
};
// Kept apart from FrameWork so that an object can carry one hook of each kind.
struct StepWork : Behaviour {
    int n = 0;
    void onPhysicsStep() override { ++n; }
};
// The loop never ends, so the number of live routines stays the same from frame to frame.
struct Waiter : Behaviour {
    Routine loop() {
        for (;;) co_await WaitSeconds{0};
    }
};

EngineOptions bare() {
    EngineOptions o;
    o.createDefaultSystems = false;
    return o;
}

// 10,000 frame hooks and 10,000 physics-step hooks, one step per frame.
void BM_HookDispatch(benchmark::State& state) {
    Engine e(bare());
    for (int i = 0; i < 10000; ++i) {
        GameObject& o = e.createObject("o");
        o.addComponent<FrameWork>();
        o.addComponent<StepWork>();
    }
    e.runFrames(2, 0.02);
    for (auto _ : state) e.iterate(0.02);
    // An inverted rate is time divided by count: an iteration of 100 µs over 20,000 hooks gives
    // 5e-9 s, which the console prints as 5n.
    state.counters["ns_per_hook"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 20000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HookDispatch)->Unit(benchmark::kMicrosecond);

// 10,000 routines waiting 0 s: each frame resumes every one.
void BM_RoutineResume(benchmark::State& state) {
    Engine e(bare());
    GameObject& o = e.createObject("o");
    auto& w = o.addComponent<Waiter>();
    // Every call of loop() makes a coroutine of its own, so a single component carries all 10,000.
    for (int i = 0; i < 10000; ++i) w.startRoutine(w.loop());
    e.runFrames(2, 0.01);
    for (auto _ : state) e.iterate(0.01);
    state.counters["ns_per_resume"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

// Builds groups of four, a parent with three children that each carry a FrameWork: 2000 gives 500
// groups and 1500 components. A remainder is dropped, so 10 gives 8 objects.
std::string makeScene(int objects) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < objects / 4; ++i) {
        if (i) s += ",";
        s += R"({"name": "group)" + std::to_string(i) + R"(", "position": [1, 2, 3], "children": [)";
        for (int k = 0; k < 3; ++k) {
            if (k) s += ",";
            s += R"({"name": "box", "rotation": [0, 45, 0], "components": [{"type": "FrameWork"}]})";
        }
        s += "]}";
    }
    return s + "]}";
}

void BM_SceneLoad2000(benchmark::State& state) {
    Engine e(bare());
    // Built once outside the loop, so only the load is timed, not the making of the text.
    const std::string json = makeScene(2000);
    for (auto _ : state) e.loadSceneFromString(json, "bench");
}
BENCHMARK(BM_SceneLoad2000)->Unit(benchmark::kMillisecond);

}  // namespace

// makeScene names this type as text, so a rename of the struct must be made there too.
CC_REGISTER_COMPONENT(FrameWork) {}
