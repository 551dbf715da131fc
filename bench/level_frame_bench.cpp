// What one frame of a real level costs as the level grows: level 10's boxes laid out 1, 4 and 8 times over the
// floor (copies beside and behind the arena), played headless (BM_LevelFrame without the autoplay planner), so the cannon fires
// its own stream at its first aim and most boxes stand asleep, as in a big level.
//   BM_LevelFrame/N   ms_per_frame: thread CPU time of a frame, after the level settled; for N > 1 the 1x level
//                     is played in turn in the same run and ratio_to_1x = N's frame time / 1x's frame time;
//                     around_bullet: thread CPU time of our physics code around Bullet's step (syncing poses,
//                     debris, contact bookkeeping; not the contact hooks) over Bullet's own, in the timed frames.
//   BM_LevelFrameAutoplay/N   the same with the autoplayer aiming before every frame, its planner included.
//   BM_LevelFrameHumanAutoplay/N   the same with the human-like autoplayer (its look at what the camera shows
//                     included); the perfect one plays the same level in turn, and ratio_to_perfect = human's
//                     frame time / perfect's.
// Each iteration loads the level afresh, plays kWarmFrames untimed (the boxes settle, the stream starts), then
// times kTimedFrames frames.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "headless_level.h"
#include "platform/physics/physics_system.h"
#include "shooting/boxes_count.h"

namespace cc::bench {
namespace {

constexpr double kFrame = 0.01;  // the headless game's fixed frame
constexpr int kWarmFrames = 200;
constexpr int kTimedFrames = 400;

// Where copy `i` of the level's boxes stands: the original in the arena, then copies in a row outside the side
// fences (x = +-17), then a second row behind the back fence (z = -33). The floor reaches 100 m each way.
glm::vec2 tileOffset(int i) {
    static constexpr float kColumns[] = {0.0f, 26.0f, -26.0f, 52.0f};
    return {kColumns[i % 4], i / 4 == 0 ? 0.0f : -38.0f};
}

// Level 10 with its boxes repeated `tiles` times.
std::string tiledLevel10(int tiles) {
    std::ifstream in(std::string(CC_ASSET_DIR) + "/scenes/10.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& override : scene["objects"][0]["overrides"]) {
        auto& boxes = override["children"];
        const nlohmann::json original = boxes;
        for (int t = 1; t < tiles; ++t) {
            const glm::vec2 offset = tileOffset(t);
            for (nlohmann::json box : original) {
                box["position"][0] = box["position"][0].get<float>() + offset.x;
                box["position"][2] = box["position"][2].get<float>() + offset.y;
                boxes.push_back(box);
            }
        }
    }
    return scene.dump();
}

// Level 10 as it stands after kWarmFrames.
struct LevelRun : HeadlessLevel {
    std::unique_ptr<Autoplayer> player;  // goes before the engine

    LevelRun(const std::string& json, bool autoplay, AutoplaySkill skill = AutoplaySkill::Perfect) {
        engine->loadSceneFromString(json, "10");
        if (autoplay) player = std::make_unique<Autoplayer>(*engine, false, PlayerSkill{skill, 1});
        for (int i = 0; i < kWarmFrames; ++i) frame();
    }

    // Seconds of thread time for the timed frames.
    double play() {
        engine->system<PhysicsSystem>()->setStepTiming(true);
        const double start = threadSeconds();
        for (int i = 0; i < kTimedFrames; ++i) frame();
        return threadSeconds() - start;
    }

    double aroundBullet() const {
        const PhysicsSystem& physics = *engine->system<PhysicsSystem>();
        return physics.aroundBulletSeconds() / physics.bulletSeconds();
    }

    void frame() {
        if (player) player->beforeFrame();
        engine->iterate(kFrame);
    }
};

void levelFrames(benchmark::State& state, bool autoplay) {
    const int tiles = static_cast<int>(state.range(0));
    const std::string json = tiledLevel10(tiles);
    const std::string single = tiledLevel10(1);
    double seconds = 0.0, baseline = 0.0;
    double bodies = 0.0, destroyed = 0.0, aroundBullet = 0.0;
    for (auto _ : state) {
        {
            LevelRun run(json, autoplay);
            const int before = BoxesCount::_BoxesCount;
            const double s = run.play();
            seconds += s;
            state.SetIterationTime(s);
            bodies = static_cast<double>(run.engine->system<PhysicsSystem>()->world().bodyCount());
            destroyed += before - BoxesCount::_BoxesCount;
            aroundBullet += run.aroundBullet();
        }
        if (tiles > 1) {
            LevelRun run(single, autoplay);
            baseline += run.play();
        }
    }
    const double frames = static_cast<double>(state.iterations()) * kTimedFrames;
    state.counters["ms_per_frame"] = 1e3 * seconds / frames;
    state.counters["bodies"] = bodies;
    state.counters["around_bullet"] = aroundBullet / static_cast<double>(state.iterations());
    // Boxes the stream knocked out during the timed frames: shows the frames did real work.
    state.counters["boxes_destroyed"] = destroyed / static_cast<double>(state.iterations());
    if (tiles > 1) {
        state.counters["ms_per_frame_1x"] = 1e3 * baseline / frames;
        state.counters["ratio_to_1x"] = seconds / baseline;
    }
}
void BM_LevelFrame(benchmark::State& state) { levelFrames(state, false); }
void BM_LevelFrameAutoplay(benchmark::State& state) { levelFrames(state, true); }
BENCHMARK(BM_LevelFrame)->Arg(1)->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrameAutoplay)->Arg(1)->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LevelFrameHumanAutoplay(benchmark::State& state) {
    const std::string json = tiledLevel10(static_cast<int>(state.range(0)));
    double human = 0.0, perfect = 0.0;
    for (auto _ : state) {
        {
            LevelRun run(json, true, AutoplaySkill::Human);
            const double s = run.play();
            human += s;
            state.SetIterationTime(s);
        }
        LevelRun run(json, true, AutoplaySkill::Perfect);
        perfect += run.play();
    }
    const double frames = static_cast<double>(state.iterations()) * kTimedFrames;
    state.counters["ms_per_frame"] = 1e3 * human / frames;
    state.counters["ms_per_frame_perfect"] = 1e3 * perfect / frames;
    state.counters["ratio_to_perfect"] = human / perfect;
}
BENCHMARK(BM_LevelFrameHumanAutoplay)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cc::bench
