// Frame cost of the 400-box arena, offscreen: CPU time to submit a frame, and the whole
// frame including the (software) GL finishing it.
#include <benchmark/benchmark.h>

#include "offscreen_gl.h"
#include "platform/render/render_server.h"
#include "platform/render/sample_arena.h"

namespace {

using cc::bench::haveGl;
using cc::bench::offscreenGl;

struct ArenaRig {
    cc::RenderServer* server = nullptr;
    cc::SampleArena arena;

    ArenaRig() {
        if (!offscreenGl().ready) return;
        server = offscreenGl().server.get();
        arena = cc::makeSampleArena(*server, 400, 4, offscreenGl().aspect());
    }
    void frame() {
        server->beginFrame();
        server->renderShadows(arena.items, arena.light);
        server->renderView(arena.view, arena.items, arena.light);
    }
};

ArenaRig& rig() {
    static ArenaRig r;
    return r;
}

void reportCounters(benchmark::State& state, const cc::RenderStats& stats) {
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["shadowDrawCalls"] = stats.shadowDrawCalls;
    state.counters["instances"] = stats.instances;
}

void BM_Arena400SubmitCpu(benchmark::State& state) {
    if (!haveGl(state)) return;
    ArenaRig& r = rig();
    for (auto _ : state) {
        r.frame();
        state.PauseTiming();
        r.server->finish();  // keep the driver's queue from growing between samples
        state.ResumeTiming();
    }
    reportCounters(state, r.server->stats());
}
BENCHMARK(BM_Arena400SubmitCpu)->Unit(benchmark::kMillisecond);

void BM_Arena400WholeFrame(benchmark::State& state) {
    if (!haveGl(state)) return;
    ArenaRig& r = rig();
    for (auto _ : state) {
        r.frame();
        r.server->finish();
    }
    reportCounters(state, r.server->stats());
}
BENCHMARK(BM_Arena400WholeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The same 400 boxes as a scene file, drawn through the engine: renderer components, material
// library, pre-render dispatch and the server, one whole engine frame per iteration.
#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace {

void BM_BoxArenaSceneEngineFrame(benchmark::State& state) {
    if (!haveGl(state)) return;
    cc::EngineOptions options;
    options.assetDir = std::string(CC_ASSET_DIR) + "/../tests/render/assets";
    cc::Engine engine(options);
    engine.loadSceneNow("BoxArena");
    cc::RenderSystem* system = engine.system<cc::RenderSystem>();
    cc::bench::OffscreenGl& gl = offscreenGl();
    system->setScreenSize(gl.window.drawableWidth(), gl.window.drawableHeight());
    system->attachServer(gl.server);
    for (auto _ : state) {
        engine.iterate(0.01);
        state.PauseTiming();
        gl.server->finish();
        state.ResumeTiming();
    }
    const cc::RenderStats stats = system->lastFrameStats();
    system->attachServer(nullptr);
    reportCounters(state, stats);
}
BENCHMARK(BM_BoxArenaSceneEngineFrame)->Unit(benchmark::kMillisecond);

}  // namespace
