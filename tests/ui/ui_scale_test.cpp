/*
 * Loads two canvases, one scaled to a reference resolution and one in constant pixels, and checks
 * the scale factor each gets from the same UI scale and display density.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// Canvases that scale with the screen already follow the display's density; only the
// player's UI scale adds to them. Constant-pixel canvases take the whole UI scale.
TEST(UiScale, ThePlayersScaleAndTheDisplaysDensityReachTheCanvases) {
    struct Case {
        const char* what;
        float uiScale, density;
        float screenCanvas, pixelCanvas;
    };
    // The screen canvas gets uiScale / density, the pixel canvas uiScale alone: 1.6 at density 2
    // gives 0.8 and 1.6.
    const Case cases[] = {
        {"a plain display", 1.0f, 1.0f, 1.0f, 1.0f},
        {"a HiDPI display following its density", 2.0f, 2.0f, 1.0f, 2.0f},
        {"a larger UI on a plain display", 1.25f, 1.0f, 1.25f, 1.25f},
        {"a smaller UI on a HiDPI display", 1.6f, 2.0f, 0.8f, 1.6f},
    };
    for (const Case& c : cases) {
        Harness h;
        // No screen size is set, so the expected values rely on the harness's default screen
        // giving a factor of 1 against 1280x720.
        h.loadString(R"({"objects": [
          {"name": "Screen", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
            {"type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}]},
          {"name": "Pixels", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
            {"type": "CanvasScaler", "uiScaleMode": 0, "scaleFactor": 1}]}]})");
        auto* ui = h.engine().system<UiSystem>();
        ui->setUiScale(c.uiScale, c.density);
        // No frame is stepped here, so the layout is run directly before the factors are read.
        ui->layoutNow();
        EXPECT_FLOAT_EQ(h.obj("Screen").getComponent<Canvas>()->scaleFactor(), c.screenCanvas) << c.what;
        EXPECT_FLOAT_EQ(h.obj("Pixels").getComponent<Canvas>()->scaleFactor(), c.pixelCanvas) << c.what;
    }
}

}  // namespace
}  // namespace cc::test
