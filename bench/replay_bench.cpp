// A headless level played by autoplay against the same run played back from
// its record: the ratio less one is what the autoplay planner costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/app_options.h"
#include "app/replay_play.h"
#include "app/replay_record.h"
#include "level_in_process.h"
#include "thread_clock.h"

using namespace cc;

namespace {

using bench::LevelInProcess;
using bench::playByAutoplay;

// The record of one autoplay run of the level, made once.
const Replay* recordOf(const std::string& scene) {
    static std::optional<Replay> replay;
    if (replay) return &*replay;
    const std::string file =
        (std::filesystem::temp_directory_path() / ("cc-bench-record-" + std::to_string(getpid()) + ".jsonl")).string();
    {
        LevelInProcess level(scene);
        AppOptions o;
        o.headless = true;
        o.scene = scene;
        o.autoplay = true;
        o.seed = 1;
        RunRecorder recorder(*level.engine, file, recordHeader(o, level.device, bench::kAutoplayFrame, level.store->toJson()));
        if (!playByAutoplay(*level.engine)) return nullptr;
    }
    replay = readReplay(file);
    std::filesystem::remove(file);
    return replay ? &*replay : nullptr;
}

void BM_AutoplayLevel10(benchmark::State& state) {
    uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LevelInProcess level("10");
        state.ResumeTiming();
        if (!playByAutoplay(*level.engine)) state.SkipWithError("autoplay did not end level 10");
        frames = level.engine->time().frameCount;
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_AutoplayLevel10)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ReplayLevel10(benchmark::State& state) {
    const Replay* replay = recordOf("10");
    if (!replay) {
        state.SkipWithError("the autoplay run of level 10 could not be recorded");
        return;
    }
    uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LevelInProcess level("10");
        state.ResumeTiming();
        if (playReplay(*level.engine, *replay, nullptr) != 0) state.SkipWithError("the replay of level 10 diverged");
        frames = level.engine->time().frameCount;
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_ReplayLevel10)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Levels 1 to `last` one after the other, each from its own load, as
// `--headless --autoplay` plays them: how many seconds of play a wall second buys
// (level_s_per_wall_s) and a second of the thread's CPU time (level_s_per_cpu_s).
void autoplayLevels(benchmark::State& state, int last) {
    double played = 0.0;
    double cpu = 0.0;
    for (auto _ : state) {
        for (int n = 1; n <= last; ++n) {
            state.PauseTiming();
            LevelInProcess level(std::to_string(n));
            state.ResumeTiming();
            const double start = bench::threadSeconds();
            if (!playByAutoplay(*level.engine)) state.SkipWithError("autoplay did not end a level");
            cpu += bench::threadSeconds() - start;
            played += level.engine->time().realTime;
        }
    }
    state.counters["level_s_per_wall_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
    // The same over the thread's own CPU time, which a loaded machine does not stretch.
    state.counters["level_s_per_cpu_s"] = cpu > 0.0 ? played / cpu : 0.0;
}
void BM_AutoplayLevels1To10(benchmark::State& state) { autoplayLevels(state, 10); }
void BM_AutoplayLevels1To40(benchmark::State& state) { autoplayLevels(state, 40); }
BENCHMARK(BM_AutoplayLevels1To10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_AutoplayLevels1To40)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
