// The autoplayer's work in one frame (its planner, aim and finger), over every frame of levels 1 to 40
// played headless by autoplay, each from its own load:
//   BM_PlannerFrames   worst_ms: the most thread CPU time the autoplayer took in one frame, in which
//                      level (worst_level); over_4ms: frames that took more than 4 ms; worst_to_4ms: the
//                      worst frame over the 4 ms a frame may give it; mean_ms: its mean frame.
#include <benchmark/benchmark.h>

#include <string>

#include "level_in_process.h"
#include "thread_clock.h"

namespace cc::bench {
namespace {

constexpr double kFrameBudget = 0.004;

void BM_PlannerFrames(benchmark::State& state) {
    double worst = 0.0, total = 0.0;
    int worstLevel = 0, over = 0;
    long frames = 0;
    for (auto _ : state) {
        for (int n = 1; n <= 40; ++n) {
            LevelInProcess level(std::to_string(n));
            const bool ended = playByAutoplay(*level.engine, [&](AutoplaySession& session) {
                const double start = threadSeconds();
                session.beforeFrame();
                const double took = threadSeconds() - start;
                total += took;
                ++frames;
                if (took > kFrameBudget) ++over;
                if (took > worst) worst = took, worstLevel = n;
            });
            if (!ended) state.SkipWithError(("autoplay did not end level " + std::to_string(n)).c_str());
        }
    }
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["worst_level"] = worstLevel;
    state.counters["over_4ms"] = over;
    state.counters["worst_to_4ms"] = worst / kFrameBudget;
    state.counters["mean_ms"] = frames ? total / static_cast<double>(frames) * 1e3 : 0.0;
}
BENCHMARK(BM_PlannerFrames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace cc::bench
