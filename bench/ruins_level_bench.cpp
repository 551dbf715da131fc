// What box ruins cost a big level: 100 box units (ten stacks of ten, in two layers) cleared one box every
// 0.24 s, with a blast of five boxes at once every 25 boxes, on a device of 2000, 6000 or 8000 MB, headless on a
// 0.02 s frame (one physics step a frame) without the autoplay planner. The same level with empty ruins is
// cleared in turn in the same run as the baseline.
//   BM_RuinsLevel/M   bodies_peak: most rigid bodies in the physics world in one frame (boxes, balls in flight,
//                     ruin pieces); bodies_peak_no_ruins the same for the baseline;
//                     step_ms_p50, step_ms_p99: thread CPU time of a frame, median and 99th percentile, from the
//                     first box destroyed until every piece is gone; ratio_p50, ratio_p99: the same over the
//                     baseline's;
//                     around_bullet: thread CPU time of our physics code around Bullet's step (syncing poses,
//                     debris, contact bookkeeping; not the contact hooks) over Bullet's own, with the ruins.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "bonuses/standing_bomb.h"
#include "headless_level.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_library.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace cc::bench {
namespace {

constexpr double kFrame = 0.02;
constexpr int kBoxes = 100;
constexpr int kFramesPerBox = 12;
constexpr int kBlastEvery = 25, kBlastBoxes = 5;
constexpr int kSettleFrames = 50;
constexpr int kTailFrames = 300;  // the last pieces' 4.5 s and a little

// Ruins with no pieces: the level's units keep their layout and census, nothing bursts.
constexpr const char* kEmptyRuins =
    R"({"object": {"name": "Ruins", "active": false, "components": [{"type": "DeatrojObj", "lifetime": 4.5}],
                   "children": [{"name": "Pieces", "active": false}]}})";

// Units of every kind, a tenth of them stone, in stacks of two on a 10 x 5 floor plan out of the stream's way.
std::string ruinsLevel(bool emptyRuins) {
    static constexpr const char* kKinds[] = {"box_red", "box_green", "box_blue", "box_stone"};
    std::string groups[4];
    for (int i = 0; i < kBoxes; ++i) {
        const int kind = i % 10 == 9 ? 3 : i % 3;
        const int column = i % 10, row = (i / 10) % 5, layer = i / 50;
        std::string unit = R"({"template": ")" + std::string(kKinds[kind]) + R"(", "position": [)" +
                           std::to_string(3.0f + column * 1.04f) + ", " + std::to_string(0.5f + layer * 1.002f) +
                           ", " + std::to_string(-16.0f - row * 1.04f) + "]";
        if (emptyRuins) unit += R"(, "set": {"CreateBoxRuins": {"PrefabBoxRuins": "ruins_empty"}})";
        groups[kind] += (groups[kind].empty() ? "" : ",") + unit + "}";
    }
    std::string overrides;
    for (int g = 0; g < 4; ++g)
        overrides += (g ? "," : "") + std::string(R"({"path": "allBoxes/#)") + std::to_string(g) +
                     R"(", "children": [)" + groups[g] + "]}";
    return R"({"objects": [{"template": "standard_level", "overrides": [)" + overrides + "]}]}";
}

std::vector<GameObject*> standingBoxes(Engine& engine) {
    std::vector<GameObject*> boxes;
    GameObject* root = engine.find("allBoxes");
    for (size_t g = 0; root && g < root->childCount(); ++g)
        for (size_t u = 0; u < root->child(g)->childCount(); ++u)
            if (GameObject* box = root->child(g)->child(u)->findChild("Box"))
                if (!box->isDestroyPending()) boxes.push_back(box);
    return boxes;
}

size_t bodiesInWorld(Engine& engine) {
    const PhysicsWorld& world = engine.system<PhysicsSystem>()->world();
    std::vector<RigidBody*> bodies;
    for (const auto& root : engine.roots()) root->getComponentsInChildren<RigidBody>(bodies);
    return static_cast<size_t>(std::count_if(bodies.begin(), bodies.end(), [&world](RigidBody* b) {
        return world.isBodyInWorld(b->physicsId());
    }));
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

struct Clearance {
    std::vector<double> frameSeconds;
    size_t peakBodies = 0;
    double aroundBullet = 0.0;
};

// Destroys the boxes in a fixed random order, a blast's worth at once now and then.
Clearance clearLevel(int memoryMb, bool emptyRuins) {
    HeadlessLevel level(memoryMb);
    Engine& engine = *level.engine;
    engine.scenes().addTemplate("ruins_empty", kEmptyRuins);
    engine.loadSceneFromString(ruinsLevel(emptyRuins), "ruins");
    engine.runFrames(kSettleFrames, kFrame);
    PhysicsSystem& physics = *engine.system<PhysicsSystem>();
    physics.setStepTiming(true);

    std::mt19937 order(7);
    Clearance c;
    int destroyed = 0, tail = 0, blastFrames = 0;
    while (tail < kTailFrames) {
        std::vector<GameObject*> boxes = standingBoxes(engine);
        if (boxes.empty()) ++tail;
        if (blastFrames > 0 && --blastFrames == 0) bomb::DestroyBool = false;
        if (!boxes.empty() && c.frameSeconds.size() % kFramesPerBox == 0) {
            GameObject* first = boxes[order() % boxes.size()];
            const bool blast = ++destroyed % kBlastEvery == 0;
            const glm::vec3 at = first->transform().position();
            std::sort(boxes.begin(), boxes.end(), [&at](GameObject* a, GameObject* b) {
                return glm::distance(a->transform().position(), at) < glm::distance(b->transform().position(), at);
            });
            const size_t n = std::min(boxes.size(), static_cast<size_t>(blast ? kBlastBoxes : 1));
            for (size_t i = 0; i < n; ++i) engine.destroy(boxes[i]);
            if (blast) {
                // As a standing bomb's open blast: the ruins come staggered.
                bomb::DestroyBool = true;
                blastFrames = 5;
            }
        }
        const double start = threadSeconds();
        engine.iterate(kFrame);
        c.frameSeconds.push_back(threadSeconds() - start);
        c.peakBodies = std::max(c.peakBodies, bodiesInWorld(engine));
    }
    c.aroundBullet = physics.aroundBulletSeconds() / physics.bulletSeconds();
    return c;
}

void BM_RuinsLevel(benchmark::State& state) {
    const int memoryMb = static_cast<int>(state.range(0));
    Clearance ruins, baseline;
    for (auto _ : state) {
        ruins = clearLevel(memoryMb, false);
        baseline = clearLevel(memoryMb, true);
        double total = 0.0;
        for (double s : ruins.frameSeconds) total += s;
        state.SetIterationTime(total);
    }
    const double p50 = percentile(ruins.frameSeconds, 0.5), p99 = percentile(ruins.frameSeconds, 0.99);
    const double b50 = percentile(baseline.frameSeconds, 0.5), b99 = percentile(baseline.frameSeconds, 0.99);
    state.counters["bodies_peak"] = static_cast<double>(ruins.peakBodies);
    state.counters["bodies_peak_no_ruins"] = static_cast<double>(baseline.peakBodies);
    state.counters["step_ms_p50"] = 1e3 * p50;
    state.counters["step_ms_p99"] = 1e3 * p99;
    state.counters["ratio_p50"] = b50 > 0 ? p50 / b50 : 0.0;
    state.counters["ratio_p99"] = b99 > 0 ? p99 / b99 : 0.0;
    state.counters["around_bullet"] = ruins.aroundBullet;
}
BENCHMARK(BM_RuinsLevel)->Arg(2000)->Arg(6000)->Arg(8000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cc::bench
