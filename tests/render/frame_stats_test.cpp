// The frame figures: their percentiles and peaks, the scene's line logged when it goes, and the
// overlay F3 shows over the picture.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/frame_stats.h"
#include "platform/render/frame_stats_system.h"
#include "platform/render/render_system.h"
#include "render/render_fixture.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"
#include "support/window_input_fixture.h"

namespace cc::test {
namespace {

// The percentiles are values that really occurred, with no interpolation: for 1..100 the median is
// 50, not 50.5. In the spike case the 99th percentile is the 198th of 200 sorted values, still
// 2.0, so the 40 ms frame shows up only as the worst.
TEST(FrameStats, PercentilesAndPeaks) {
    struct Case {
        const char* what;
        std::vector<double> ms;
        double median, p99, worst;
    };
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);  // out of order on purpose
    std::vector<double> spike(199, 2.0);
    spike.push_back(40.0);
    const Case cases[] = {
        {"one frame", {5.0}, 5.0, 5.0, 5.0},
        {"1..100 ms", hundred, 50.0, 99.0, 100.0},
        {"one spike in 200 frames stays out of the 99th percentile", spike, 2.0, 2.0, 40.0},
    };
    for (const Case& c : cases) {
        FrameStats stats;
        for (double ms : c.ms) stats.add(ms, 0, 0, 0);
        const FrameSummary s = stats.summary();
        EXPECT_EQ(s.frames, static_cast<int>(c.ms.size())) << c.what;
        EXPECT_DOUBLE_EQ(s.medianMs, c.median) << c.what;
        EXPECT_DOUBLE_EQ(s.p99Ms, c.p99) << c.what;
        EXPECT_DOUBLE_EQ(s.worstMs, c.worst) << c.what;
    }
    FrameStats stats;
    // A summary of no frames gives zeros, so it can be asked for at any time, also right after a
    // reset.
    EXPECT_EQ(stats.summary().frames, 0);
    EXPECT_EQ(stats.summary().worstMs, 0.0);
    // The draw call peak counts both kinds together: 12 + 3 = 15 in the first frame against 8 + 5
    // = 13 in the second. Each peak is kept by itself, so the 15 comes from the first frame and
    // the shadow peak of 5 from the second.
    stats.add(1.0, 12, 3, 40);
    stats.add(1.0, 8, 5, 55);
    const FrameSummary s = stats.summary();
    EXPECT_EQ(s.peakDrawCalls, 15);
    EXPECT_EQ(s.peakShadowDrawCalls, 5);
    EXPECT_EQ(s.peakBodies, 55);
    EXPECT_EQ(describe(s),
              "2 frames: median 1.00 ms, 99th percentile 1.00 ms, worst 1.00 ms; draw calls peak 15, 5 of them shadow; bodies "
              "peak 55");
    stats.reset();
    EXPECT_EQ(stats.summary().frames, 0);
    EXPECT_EQ(stats.summary().peakBodies, 0);
}

// Loading a level closes the figures of the one before: they go into lastReport under that scene's
// name and the count starts again at 0. The small level is loaded first and last, so its body peak
// shows whether anything of the large one is left over.
TEST(FrameStatsSystem, ALevelsFiguresAreReportedWhenItGoesAndStartAgain) {
    Harness h(gameAssets());
    auto* stats = h.engine().system<FrameStatsSystem>();
    ASSERT_NE(stats, nullptr);
    h.loadString(rigLevel(3), "6");
    h.step(5);
    const int fewBoxes = stats->current().peakBodies;
    h.loadString(rigLevel(20), "7");
    h.step(30);
    EXPECT_EQ(stats->current().frames, 30);
    EXPECT_GT(stats->current().peakBodies, fewBoxes);
    EXPECT_EQ(stats->current().peakDrawCalls, 0) << "headless runs draw nothing";
    h.loadString(rigLevel(3), "8");
    // rfind with position 0 looks only at the start of the string, so this is a prefix check. The
    // timings that follow differ from run to run and are left out.
    EXPECT_EQ(stats->lastReport().rfind("scene 7: 30 frames: median ", 0), 0u) << stats->lastReport();
    EXPECT_EQ(stats->current().frames, 0);
    h.step(5);
    EXPECT_EQ(stats->current().frames, 5);
    EXPECT_EQ(stats->current().peakBodies, fewBoxes);
}

class FrameStatsKey : public WindowInputTest {};

TEST_F(FrameStatsKey, F3TogglesTheOverlay) {
    Harness h;
    auto* stats = h.engine().system<FrameStatsSystem>();
    ASSERT_NE(stats, nullptr);
    EXPECT_FALSE(stats->overlayShown());
    pressKey(h, SDLK_F3);
    EXPECT_TRUE(stats->overlayShown());
    pressKey(h, SDLK_F2);
    EXPECT_TRUE(stats->overlayShown()) << "another key leaves it";
    pressKey(h, SDLK_F3);
    EXPECT_FALSE(stats->overlayShown());
}

class FrameStatsOverlay : public RenderFixture {};

TEST_F(FrameStatsOverlay, ShowsItsPanelOfFiguresInTheTopLeftCornerOnlyWhenOn) {
    Harness h(std::string(CC_TEST_FIXTURES) + "/../render/assets");
    RenderSystem* renderer = h.engine().system<RenderSystem>();
    renderer->setScreenSize(kWidth, kHeight);
    renderer->attachServer(server);
    h.load("BoxArena");
    auto* stats = h.engine().system<FrameStatsSystem>();
    // Where the panel goes, over the sky: darkened, with light-yellow text on it.
    auto dark = [](const std::uint8_t* p) { return p[0] < 100 && p[1] < 100 && p[2] < 100; };
    // Blue must lie more than 40 below red, which keeps white and grey out: 255, 255, 255 fails
    // because 255 is not below 215.
    auto yellow = [](const std::uint8_t* p) { return p[0] > 150 && p[1] > 150 && p[2] < p[0] - 40; };
    const int w = kWidth * 3 / 4, hgt = 40;
    h.step(3);
    const Picture off = server->readScreen();
    // Taken as a baseline, because the scene may have UI draws of its own; only the one extra draw
    // matters.
    const int uiDrawsOff = renderer->lastFrameStats().uiDrawCalls;
    stats->setOverlayShown(true);
    h.step(1);
    const Picture on = server->readScreen();
    EXPECT_EQ(renderer->lastFrameStats().uiDrawCalls, uiDrawsOff + 1) << "the panel and its text are one UI draw";
    stats->setOverlayShown(false);
    h.step(1);
    const Picture offAgain = server->readScreen();
    // The three pictures are held by the test, so the server can be detached before they are
    // judged.
    renderer->attachServer(nullptr);
    // The limits leave room on both sides: text covers part of the dark panel, so half is enough,
    // and without the overlay a few pixels of the scene may happen to match.
    EXPECT_GT(shareOfPixels(on, 0, 0, w, hgt, dark), 0.5);
    EXPECT_GT(shareOfPixels(on, 0, 0, w, hgt, yellow), 0.01);
    for (const Picture* p : {&off, &offAgain}) {
        EXPECT_LT(shareOfPixels(*p, 0, 0, w, hgt, dark), 0.05);
        EXPECT_LT(shareOfPixels(*p, 0, 0, w, hgt, yellow), 0.001);
    }
}

}  // namespace
}  // namespace cc::test
