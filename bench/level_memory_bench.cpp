// Memory over many levels in one process, drawn offscreen as a window draws them: the same
// level loaded again and again (a leak grows with every load; a per-level cache does not), and
// two passes through the build list's levels (the second must cost no more than the first).
// Figures are resident memory in MB and the growth as a share of the first measure.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "headless_level.h"
#include "offscreen_gl.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_library.h"
#include "platform/render/render_system.h"

namespace cc::bench {
namespace {

double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void countGrowth(benchmark::State& state, double afterTen, double atEnd) {
    state.counters["rss_mb_after_10"] = afterTen;
    state.counters["rss_mb_at_end"] = atEnd;
    state.counters["growth_pct"] = 100.0 * (atEnd - afterTen) / afterTen;
}

// A level drawn offscreen: the windowed game's renderer on the bench's hidden window.
struct DrawnLevel : HeadlessLevel {
    DrawnLevel() {
        if (auto* renderer = engine->system<RenderSystem>()) {
            renderer->setScreenSize(offscreenGl().window.drawableWidth(), offscreenGl().window.drawableHeight());
            renderer->attachServer(offscreenGl().server);
        }
    }
    ~DrawnLevel() {
        if (auto* renderer = engine->system<RenderSystem>()) renderer->attachServer(nullptr);
    }
    void play(const std::string& scene, int frames) {
        engine->loadSceneNow(scene);
        for (int i = 0; i < frames; ++i) engine->iterate(0.01);
    }
};

void BM_SameLevelLoadedAgain(benchmark::State& state) {
    if (!haveGl(state)) return;
    const int loads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        DrawnLevel level;
        double afterTen = 0.0;
        for (int i = 0; i < loads; ++i) {
            level.play("3", 50);
            if (i == 9) afterTen = residentMb();
        }
        countGrowth(state, afterTen, residentMb());
    }
}
BENCHMARK(BM_SameLevelLoadedAgain)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

void BM_TwoPassesThroughTheLevels(benchmark::State& state) {
    if (!haveGl(state)) return;
    for (auto _ : state) {
        DrawnLevel level;
        std::vector<std::string> levels;
        for (const std::string& name : level.engine->scenes().buildList())
            if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) levels.push_back(name);
        double pass[2] = {0.0, 0.0};
        for (double& rss : pass) {
            for (const std::string& name : levels) level.play(name, 50);
            rss = residentMb();
        }
        state.counters["levels"] = static_cast<double>(levels.size());
        state.counters["rss_mb_after_pass_1"] = pass[0];
        state.counters["rss_mb_after_pass_2"] = pass[1];
        state.counters["growth_pct"] = 100.0 * (pass[1] - pass[0]) / pass[0];
    }
}
BENCHMARK(BM_TwoPassesThroughTheLevels)->Iterations(1)->Unit(benchmark::kSecond);

// What a windowed run adds to the levels: the menus between them and the sound device.
void BM_MenusLevelsAndSoundAgain(benchmark::State& state) {
    if (!haveGl(state)) return;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int rounds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        DrawnLevel level;
        if (auto* audio = level.engine->system<AudioSystem>()) audio->openDevice();
        double afterTen = 0.0;
        for (int i = 0; i < rounds; ++i) {
            for (const char* scene : {"MainMenu", "StandartLevels", "3"}) level.play(scene, 100);
            if (i == 9) afterTen = residentMb();
        }
        countGrowth(state, afterTen, residentMb());
    }
}
BENCHMARK(BM_MenusLevelsAndSoundAgain)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace cc::bench
