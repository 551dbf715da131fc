#pragma once
// Last in every frame: times the frame (from the end of the one before), reads the renderer's
// draw calls and the physics world's bodies, logs the scene's figures when it goes, and shows
// them over the picture while the overlay is on (F3 in a window).
#include <chrono>
#include <optional>
#include <string>

#include "platform/core/engine_system.h"
#include "platform/core/frame_stats.h"
#include "platform/render/painters.h"

namespace cc {

class RenderSystem;

class FrameStatsSystem : public EngineSystem, public OverlayPainter {
public:
    void render() override;
    void onSceneUnloaded() override;

    // The figures of the scene so far.
    FrameSummary current() const { return stats_.summary(); }
    // The line logged when the last scene went: "scene 12: 840 frames: median ...".
    const std::string& lastReport() const { return lastReport_; }

    void setOverlayShown(bool shown);
    bool overlayShown() const { return overlayShown_; }
    int overlayOrder() const override { return 1000; }  // over every other overlay
    void paintOverlay(PaintContext& context, std::vector<UiQuad>& out) override;

private:
    RenderSystem* renderer();

    FrameStats stats_;
    std::string scene_;
    std::string lastReport_;
    std::optional<std::chrono::steady_clock::time_point> lastFrameEnd_;
    RenderSystem* renderer_ = nullptr;
    bool overlayShown_ = false;
};

}  // namespace cc
