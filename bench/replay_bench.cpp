// A headless level played by autoplay against the same run played back from
// its record: the ratio less one is what the autoplay planner costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/app_options.h"
#include "app/autoplay_session.h"
#include "app/replay_play.h"
#include "app/replay_record.h"
#include "platform/core/class_wide.h"
#include "platform/core/engine.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/house_ads.h"
#include <spdlog/spdlog.h>

using namespace cc;

namespace {

constexpr double kFrame = 0.01;
constexpr int kFrameLimit = 60000;  // ten simulated minutes, as the game allows a level

// What the game binary installs before a headless level, with a store of its own.
struct LevelInProcess {
    std::unique_ptr<PrefsStore> store = PrefsStore::openInMemory();
    DeviceInfo device = DeviceInfo::detect();
    HouseAds ads{HouseAdsMode::House};
    std::unique_ptr<Engine> engine;

    explicit LevelInProcess(const std::string& scene) {
        spdlog::set_level(spdlog::level::warn);  // a line per level load would bury the table
        resetAllClassWide();
        setCurrentPrefs(store.get());
        setCurrentDevice(&device);
        setCurrentAds(&ads);
        EngineOptions options;
        options.seed = 1;
        engine = std::make_unique<Engine>(options);
        engine->loadSceneNow(scene);
    }
    ~LevelInProcess() {
        engine.reset();
        setCurrentAds(nullptr);
        setCurrentDevice(nullptr);
        setCurrentPrefs(nullptr);
    }
};

// As `--headless --autoplay` plays one level, up to its level_end line.
bool playByAutoplay(Engine& engine) {
    AutoplaySession session(engine, std::nullopt, std::nullopt, false);
    for (int i = 0; i < kFrameLimit && !session.finished(); ++i) {
        session.beforeFrame();
        engine.iterate(kFrame);
    }
    return session.finished();
}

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
        RunRecorder recorder(*level.engine, file, recordHeader(o, level.device, kFrame, level.store->toJson()));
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

// Levels 1 to 10 one after the other, each from its own load, as
// `--headless --autoplay` plays them: how many seconds of play a wall second buys.
void BM_AutoplayLevels1To10(benchmark::State& state) {
    double played = 0.0;
    for (auto _ : state) {
        for (int n = 1; n <= 10; ++n) {
            state.PauseTiming();
            LevelInProcess level(std::to_string(n));
            state.ResumeTiming();
            if (!playByAutoplay(*level.engine)) state.SkipWithError("autoplay did not end a level");
            played += level.engine->time().realTime;
        }
    }
    state.counters["level_s_per_wall_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayLevels1To10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
