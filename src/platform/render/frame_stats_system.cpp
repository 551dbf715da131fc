/*
 * Measures the time between the ends of successive frames and adds it, with draw call and body
 * counts, to the scene's running figures. render() feeds the figures, onSceneUnloaded() turns them
 * into a report line and clears them, and paintOverlay() shows the summary so far as text on a
 * panel.
 */
#include "platform/render/frame_stats_system.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/render/glyph_cache.h"
#include "platform/render/render_system.h"

namespace cc {

namespace {
// Runs during static initialisation, so linking the object in is enough to register the system;
// the bool only gives the lambda somewhere to return to.
const bool registered = [] {
    Engine::registerDefaultSystem(950, [] { return std::make_unique<FrameStatsSystem>(); });
    return true;
}();

constexpr int kOverlayTextPixels = 16;
constexpr float kOverlayMargin = 8.0f;
}  // namespace

RenderSystem* FrameStatsSystem::renderer() {
    // A null result is not kept: the lookup is repeated on the next call, and callers must check
    // for null.
    if (!renderer_) renderer_ = engine().system<RenderSystem>();
    return renderer_;
}

void FrameStatsSystem::render() {
    const auto now = std::chrono::steady_clock::now();
    // Copied every frame so that the report names the scene last rendered, without asking the
    // engine during the unload.
    scene_ = engine().sceneName();
    // A scene's first frame is timed from the frame before it, so its load counts.
    if (lastFrameEnd_) {
        const double ms = std::chrono::duration<double, std::milli>(now - *lastFrameEnd_).count();
        RenderSystem* r = renderer();
        // Headless runs draw nothing: their draw calls stay 0.
        const bool drew = r && r->drawing();
        PhysicsSystem* physics = engine().system<PhysicsSystem>();
        stats_.add(ms, drew ? r->lastFrameStats().drawCalls : 0, drew ? r->lastFrameStats().shadowDrawCalls : 0,
                   physics ? static_cast<int>(physics->world().bodyCount()) : 0);
    }
    // Not cleared when a scene unloads, which is what lets the load time fall into the next
    // scene's first frame.
    lastFrameEnd_ = now;
}

void FrameStatsSystem::onSceneUnloaded() {
    // A scene that goes before any frame was counted leaves the previous report in place.
    if (stats_.frames() > 0) {
        lastReport_ = "scene " + scene_ + ": " + describe(stats_.summary());
        spdlog::debug("Frames: {}", lastReport_);
    }
    stats_.reset();
}

void FrameStatsSystem::setOverlayShown(bool shown) {
    if (shown == overlayShown_) return;
    overlayShown_ = shown;
    if (RenderSystem* r = renderer()) {
        if (shown)
            r->addOverlayPainter(*this);
        else
            r->removeOverlayPainter(*this);
    }
}

void FrameStatsSystem::paintOverlay(PaintContext& context, std::vector<UiQuad>& out) {
    const FrameSummary s = stats_.summary();
    const std::string text = fmt::format(
        "scene {}  frames {}\nframe median {:.2f} ms  99% {:.2f} ms  worst {:.2f} ms\n"
        "draw calls {}, {} of them shadow  bodies {}",
        scene_, s.frames, s.medianMs, s.p99Ms, s.worstMs, s.peakDrawCalls, s.peakShadowDrawCalls, s.peakBodies);
    GlyphCache& glyphs = context.glyphs();
    GlyphRunOptions options;
    options.pixelSize = kOverlayTextPixels;
    const GlyphRun run = glyphs.layoutRun(text, options);
    // Screen y grows upwards. With a height of 720 and a run 60 high, the panel spans y 636 to 712
    // and the text 644 to 704, one margin inside it.
    const float top = static_cast<float>(context.screenHeight()) - kOverlayMargin;
    const glm::vec2 min(kOverlayMargin, top - run.size.y - 2.0f * kOverlayMargin);
    const glm::vec2 max(kOverlayMargin * 3.0f + run.size.x, top);
    // A dark panel keeps the figures readable over any scene.
    UiQuad panel;
    panel.rect.min = min;
    panel.rect.max = max;
    panel.color = {0.0f, 0.0f, 0.0f, 0.7f};
    out.push_back(panel);
    glyphs.appendText(out, run, min + kOverlayMargin, max - kOverlayMargin, GlyphAlignX::Left, GlyphAlignY::Top,
                      {1.0f, 1.0f, 0.6f, 1.0f}, context.glyphAtlas());
}

}  // namespace cc
