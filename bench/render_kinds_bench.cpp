// Draw calls by kind in every level of the build list, drawn offscreen as the window draws them,
// after kPlayFrames of autoplay (balls in the air, some boxes burst into ruins).
//   BM_DrawsByKind   for each level the frame's draw calls split into boxes, ruins, balls, UI and
//                    shadow (a draw counts for each kind it holds instances of; each mesh kind is
//                    counted by drawing the frame again with only that kind's renderers on, less
//                    the frame drawn with no mesh renderer on).
//                    Counters: worst_boxes (and worst_boxes_level), worst_ruins/balls/ui/shadow/total
//                    over the levels, and level 27's boxes (and its box renderers on), ruins, balls, UI, shadow
//                    and total.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "headless_level.h"
#include "offscreen_gl.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"

namespace cc::bench {
namespace {

constexpr double kFrame = 0.01;
constexpr int kPlayFrames = 600;

enum class Kind { Box, Ruin, Ball, Other };

bool isBallTag(const std::string& tag) { return tag == "ball" || tag == "ball+" || tag == "bomb"; }
bool isBoxTag(const std::string& tag) { return tag == "redBoxes" || tag == "greenBoxes" || tag == "blueBoxes"; }

// What a renderer draws, from where it sits: a box unit holds its "Box" and its "Ruins".
Kind kindOf(const GameObject& o) {
    for (const GameObject* at = &o; at; at = at->parent()) {
        if (at->name() == "Ruins") return Kind::Ruin;
        if (at->name() == "Box" || isBoxTag(at->tag())) return Kind::Box;
        if (isBallTag(at->tag())) return Kind::Ball;
    }
    return Kind::Other;
}

void collect(GameObject& o, std::vector<std::pair<MeshRenderer*, Kind>>& out) {
    if (auto* r = o.getComponent<MeshRenderer>()) out.emplace_back(r, kindOf(o));
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}

struct Draws {
    int boxes = 0, ruins = 0, balls = 0, ui = 0, shadow = 0, total = 0;
    int boxRenderers = 0;  // switched on, so the boxes' draws are of something
};

struct PlayedLevel : HeadlessLevel {
    RenderSystem* renderer = nullptr;
    std::unique_ptr<Autoplayer> player;  // goes before the engine

    explicit PlayedLevel(const std::string& scene) {
        OffscreenGl& gl = offscreenGl();
        device.setScreenSize({gl.window.drawableWidth(), gl.window.drawableHeight()});
        renderer = engine->system<RenderSystem>();
        renderer->setScreenSize(gl.window.drawableWidth(), gl.window.drawableHeight());
        engine->loadSceneNow(scene);
        player = std::make_unique<Autoplayer>(*engine, false, PlayerSkill{AutoplaySkill::Perfect, 1});
        // Played headless, then drawn: only the counted frames pay for the GL.
        for (int i = 0; i < kPlayFrames; ++i) {
            player->beforeFrame();
            engine->iterate(kFrame);
        }
        renderer->attachServer(gl.server);
    }
    ~PlayedLevel() {
        player.reset();
        renderer->attachServer(nullptr);
    }

    // The frame drawn again with only the renderers whose kind `keep` takes left on.
    template <class Keep>
    RenderStats drawWith(const std::vector<std::pair<MeshRenderer*, Kind>>& all, Keep keep) {
        std::vector<MeshRenderer*> switchedOff;
        for (const auto& [r, kind] : all)
            if (!keep(kind) && r->enabled()) {
                r->setEnabled(false);
                switchedOff.push_back(r);
            }
        renderer->render();
        offscreenGl().server->finish();
        for (MeshRenderer* r : switchedOff) r->setEnabled(true);
        return renderer->lastFrameStats();
    }

    Draws count() {
        std::vector<std::pair<MeshRenderer*, Kind>> all;
        for (const auto& root : engine->roots()) collect(*root, all);
        const RenderStats full = drawWith(all, [](Kind) { return true; });
        // No mesh at all: the sky, the UI, particles and 3D text, which every count below holds too.
        const int base = drawWith(all, [](Kind) { return false; }).drawCalls;
        // A draw shared by two kinds (one mesh and material) counts for each.
        auto meshDraws = [&](Kind only) { return drawWith(all, [only](Kind k) { return k == only; }).drawCalls - base; };
        Draws d;
        for (const auto& [r, kind] : all) d.boxRenderers += kind == Kind::Box && r->enabled();
        d.boxes = meshDraws(Kind::Box);
        d.ruins = meshDraws(Kind::Ruin);
        d.balls = meshDraws(Kind::Ball);
        d.ui = full.uiDrawCalls;
        d.shadow = full.shadowDrawCalls;
        d.total = full.drawCalls + full.shadowDrawCalls;
        return d;
    }
};

void report(benchmark::State& state, const std::string& prefix, const Draws& d) {
    const std::pair<const char*, int> figures[] = {{"boxes", d.boxes}, {"ruins", d.ruins}, {"balls", d.balls},
                                                   {"ui", d.ui},       {"shadow", d.shadow}, {"total", d.total}};
    for (const auto& [name, value] : figures) state.counters[prefix + name] = value;
}

void BM_DrawsByKind(benchmark::State& state) {
    if (!haveGl(state)) return;
    for (auto _ : state) {
        std::vector<std::string> levels;
        {
            HeadlessLevel probe;
            for (const std::string& name : probe.engine->scenes().buildList())
                if (!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit)) levels.push_back(name);
        }
        Draws worst, at27;
        std::string worstBoxesLevel;
        for (const std::string& level : levels) {
            PlayedLevel played(level);
            const Draws d = played.count();
            if (d.boxes > worst.boxes || worstBoxesLevel.empty()) {
                worst.boxes = d.boxes;
                worstBoxesLevel = level;
            }
            worst.ruins = std::max(worst.ruins, d.ruins);
            worst.balls = std::max(worst.balls, d.balls);
            worst.ui = std::max(worst.ui, d.ui);
            worst.shadow = std::max(worst.shadow, d.shadow);
            worst.total = std::max(worst.total, d.total);
            if (level == "27") at27 = d;
        }
        report(state, "worst_", worst);
        state.counters["worst_boxes_level"] = worstBoxesLevel.empty() ? 0 : std::stod(worstBoxesLevel);
        report(state, "l27_", at27);
        state.counters["l27_box_renderers"] = at27.boxRenderers;
    }
}
BENCHMARK(BM_DrawsByKind)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace cc::bench
