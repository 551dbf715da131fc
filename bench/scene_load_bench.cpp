// A cold load of every level in the build list: a fresh engine (as after the menu) builds the
// level's objects and runs their creation hooks, then its first frame runs the start hooks.
// Each level is loaded in several rounds and its median kept; the counters are the slowest
// level's load (load_ms_slowest, and which: slowest_level), the mean over the levels, the
// slowest first frame, and the very first load in the process (before anything is kept).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "headless_level.h"
#include "platform/core/scene_library.h"

namespace cc::bench {
namespace {

constexpr int kRounds = 5;

std::vector<std::string> levels(Engine& engine) {
    std::vector<std::string> out;
    for (const std::string& name : engine.scenes().buildList())
        if (!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit)) out.push_back(name);
    return out;
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_ColdLevelLoad(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::string> names;
        {
            HeadlessLevel probe;
            names = levels(*probe.engine);
        }
        std::vector<std::vector<double>> load(names.size()), first(names.size());
        double firstInProcess = -1.0;
        for (int round = 0; round < kRounds; ++round)
            for (size_t i = 0; i < names.size(); ++i) {
                HeadlessLevel level;
                const double t0 = threadSeconds();
                level.engine->loadSceneNow(names[i]);
                const double t1 = threadSeconds();
                level.engine->iterate(0.01);
                const double t2 = threadSeconds();
                if (firstInProcess < 0) firstInProcess = (t1 - t0) * 1e3;
                load[i].push_back((t1 - t0) * 1e3);
                first[i].push_back((t2 - t1) * 1e3);
            }
        size_t slowest = 0;
        double sum = 0.0, slowestFirst = 0.0;
        std::vector<double> medians;
        for (size_t i = 0; i < names.size(); ++i) {
            medians.push_back(median(load[i]));
            sum += medians.back();
            if (medians[i] > medians[slowest]) slowest = i;
            slowestFirst = std::max(slowestFirst, median(first[i]));
        }
        state.counters["levels"] = static_cast<double>(names.size());
        state.counters["load_ms_slowest"] = medians[slowest];
        state.counters["slowest_level"] = std::stod(names[slowest]);
        state.counters["load_ms_mean"] = sum / static_cast<double>(names.size());
        state.counters["first_frame_ms_slowest"] = slowestFirst;
        state.counters["first_load_in_process_ms"] = firstInProcess;
    }
}
BENCHMARK(BM_ColdLevelLoad)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace cc::bench
