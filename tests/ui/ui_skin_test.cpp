// The UI's skin as the layout hands it to the renderer: the bounce of pressed buttons, rounded
// panels with their shadows, and the fade a new scene comes up from.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/press_bounce.h"
#include "platform/ui/fly_in.h"
#include "platform/ui/font_library.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_quads.h"
#include "platform/ui/ui_system.h"
#include "support/harness.h"
#include "ui/ui_test_scene.h"

namespace cc::test {
namespace {

const glm::vec4 kButtonAColour{0.2f, 0.6f, 1.0f, 1.0f};

class UiSkinScene : public ::testing::Test {
protected:
    UiSkinScene() {
        ui().setScreenSize({1280, 720});
        h.loadString(kUiTestScene, "UiTest");
        h.step();
    }
    UiSystem& ui() { return *h.engine().system<UiSystem>(); }
    UiRect rectOf(const std::string& path) { return h.obj(path).getComponent<RectTransform>()->screenRect(); }
    // Where the plain image of the widget at `path` is drawn this frame: the plain quad centred
    // on its rect (a press tints it, so its colour will not do).
    UiQuadOut drawnImageOf(const std::string& path) {
        const glm::vec2 centre = rectOf(path).center();
        const auto quads = buildUiQuads(ui());
        auto it = std::find_if(quads.begin(), quads.end(), [&](const UiQuadOut& q) {
            return q.source == UiQuadOut::Source::Plain && glm::length((q.min + q.max) * 0.5f - centre) < 0.01f;
        });
        EXPECT_NE(it, quads.end()) << path;
        return it == quads.end() ? UiQuadOut{} : *it;
    }
    UiQuadOut drawnButtonA() { return drawnImageOf("Canvas/ButtonA"); }
    // The drawn quad of the image of colour `colour`, with the quad just before it.
    std::pair<UiQuadOut, UiQuadOut> drawnWithBelow(glm::vec4 colour) {
        const auto quads = buildUiQuads(ui());
        auto it = std::find_if(quads.begin(), quads.end(), [&](const UiQuadOut& q) { return q.color == colour; });
        EXPECT_TRUE(it != quads.end() && it != quads.begin());
        if (it == quads.end() || it == quads.begin()) return {};
        return {*it, *(it - 1)};
    }
    Harness h;
};

class UiSkin : public UiSkinScene, public ::testing::WithParamInterface<float> {};

// Paused (time scale 0) or not, the bounce runs on real time.
TEST_P(UiSkin, PressedButtonSinksAndSpringsBackWhileTouchesStillHitItsWholeRect) {
    h.engine().setTimeScale(GetParam());
    const UiRect rect = rectOf("Canvas/ButtonA");
    const float width = rect.size().x;
    // Down near the corner: inside the button, outside where its sunk picture is drawn.
    const glm::vec2 nearCorner = rect.min + glm::vec2(2.0f);
    h.touchDown(0, nearCorner);
    h.step(10);
    UiQuadOut sunk = drawnButtonA();
    EXPECT_NEAR(sunk.max.x - sunk.min.x, width * (1.0f - PressBounce::kDepth), 0.5f);
    EXPECT_EQ(rectOf("Canvas/ButtonA"), rect);  // layout keeps the button's rect
    // Its label sinks with it.
    for (const UiQuadOut& q : buildUiQuads(ui()))
        if (q.source == UiQuadOut::Source::GlyphAtlas && q.min.x > rect.min.x && q.max.x < rect.max.x &&
            q.min.y > rect.min.y && q.max.y < rect.max.y) {
            EXPECT_GE(q.min.x, sunk.min.x);
            EXPECT_LE(q.max.x, sunk.max.x);
        }
    // Released where it went down: still a click, though the picture had shrunk away from there.
    h.touchUp(0, nearCorner);
    h.step();
    EXPECT_EQ(h.obj("Probe").getComponent<UiProbe>()->count, 1);
    float widest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        const UiQuadOut q = drawnButtonA();
        widest = std::max(widest, q.max.x - q.min.x);
        h.step();
    }
    EXPECT_GT(widest, width * 1.005f);  // a small overshoot...
    EXPECT_LT(widest, width * 1.05f);
    const UiQuadOut settled = drawnButtonA();  // ...then exactly its own size
    EXPECT_EQ(settled.min, rect.min);
    EXPECT_EQ(settled.max, rect.max);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, UiSkin, ::testing::Values(1.0f, 0.0f));

TEST_F(UiSkinScene, SliderHeldForADragKeepsItsSize) {
    const UiRect rect = rectOf("Canvas/Slider");
    h.touchDown(0, rect.center());
    h.step(10);
    const UiQuadOut track = drawnImageOf("Canvas/Slider");
    EXPECT_EQ(track.min, rect.min);
    EXPECT_EQ(track.max, rect.max);
    h.touchUp(0, rect.center());
    h.step();
}

TEST_F(UiSkinScene, RoundedPanelIsOneShapedQuadOverItsSoftShadowInPixels) {
    auto* image = h.obj("Canvas/ButtonA").getComponent<Image>();
    image->cornerRadius = 12.0f;
    image->borderWidth = 2.0f;
    image->borderColor = {1, 1, 1, 1};
    image->shadowSize = 8.0f;
    h.step();
    const UiRect rect = rectOf("Canvas/ButtonA");
    const float unit = h.obj("Canvas").getComponent<Canvas>()->scaleFactor();
    auto [panel, shadow] = drawnWithBelow(kButtonAColour);
    EXPECT_EQ(panel.min, rect.min);
    EXPECT_EQ(panel.max, rect.max);
    EXPECT_FLOAT_EQ(panel.cornerRadius, 12.0f * unit);
    EXPECT_FLOAT_EQ(panel.borderWidth, 2.0f * unit);
    EXPECT_EQ(panel.borderColor, glm::vec4(1.0f));
    EXPECT_EQ(panel.softness, 0.0f);
    // The shadow: the panel grown by its size, a little lower, soft over that size, dark.
    EXPECT_EQ(shadow.source, UiQuadOut::Source::Plain);
    EXPECT_NEAR(shadow.max.x - shadow.min.x, rect.size().x + 16.0f * unit, 0.01f);
    EXPECT_LT(shadow.min.y, rect.min.y - 8.0f * unit);
    EXPECT_FLOAT_EQ(shadow.softness, 8.0f * unit);
    EXPECT_FLOAT_EQ(shadow.cornerRadius, 20.0f * unit);
    EXPECT_EQ(shadow.color.r, 0.0f);
    EXPECT_GT(shadow.color.a, 0.0f);
    // A radius past half the short side would draw a blob: it stops at a round end.
    image->cornerRadius = 500.0f;
    image->shadowSize = 0.0f;
    h.step();
    auto [pill, below] = drawnWithBelow(kButtonAColour);
    EXPECT_FLOAT_EQ(pill.cornerRadius, rect.size().y * 0.5f);
    EXPECT_NE(below.color, glm::vec4(0.0f, 0.0f, 0.0f, shadow.color.a));  // no shadow asked, none drawn
}

TEST_F(UiSkinScene, TitlesAreSetInTheTitleFaceAndOtherTextsInTheBodyFace) {
    auto* title = h.obj("Canvas/Title").getComponent<Text>();
    const UiRect box = rectOf("Canvas/Title");
    EXPECT_EQ(title->layout(ui().fonts(), box.size(), 1.0f).fontPath, FontLibrary::defaultFontPath());
    title->bold = true;
    EXPECT_EQ(title->layout(ui().fonts(), box.size(), 1.0f).fontPath, FontLibrary::boldFontPath());
    title->title = true;
    const TextLayout& set = title->layout(ui().fonts(), box.size(), 1.0f);
    EXPECT_EQ(set.fontPath, FontLibrary::titleFontPath());
    EXPECT_NE(set.fontPath, FontLibrary::boldFontPath());  // the face is installed with the game's fonts
    EXPECT_FALSE(set.glyphs.empty());
}

TEST_F(UiSkinScene, AWidgetFliesInFromAboveBigAfterItsDelayAndLandsInItsPlace) {
    GameObject& button = h.obj("Canvas/ButtonA");
    const UiRect rest = rectOf("Canvas/ButtonA");
    button.setActive(false);
    FlyIn& fly = button.addComponent<FlyIn>();
    fly.delay = 0.1f;
    fly.seconds = 0.4f;
    h.engine().setTimeScale(0.0f);  // the win window may show on a stopped game
    button.setActive(true);
    h.step();
    // Waiting out its delay: not drawn at all.
    const auto waiting = buildUiQuads(ui());
    EXPECT_TRUE(std::none_of(waiting.begin(), waiting.end(), [](const UiQuadOut& q) {
        return q.source == UiQuadOut::Source::Plain && q.color == kButtonAColour;
    }));
    h.stepSeconds(0.15);  // early in its flight: above its place and bigger
    const auto flying = buildUiQuads(ui());
    auto it = std::find_if(flying.begin(), flying.end(), [](const UiQuadOut& q) {
        return q.source == UiQuadOut::Source::Plain && q.color.r < 0.3f && q.color.b > 0.9f;
    });
    ASSERT_NE(it, flying.end());
    EXPECT_GT((it->min + it->max).y * 0.5f, rest.center().y + 20.0f);
    EXPECT_GT(it->max.x - it->min.x, rest.size().x * 1.2f);
    h.stepSeconds(0.4);
    const UiQuadOut landed = drawnButtonA();
    EXPECT_EQ(landed.min, rest.min);
    EXPECT_EQ(landed.max, rest.max);
    EXPECT_EQ(rectOf("Canvas/ButtonA"), rest);  // layout never moved it
}

TEST_F(UiSkinScene, AFlashGlowsOverItsRectAndFadesOut) {
    const UiRect rect = rectOf("Canvas/ButtonB");
    ui().flash(rect, {1, 1, 1, 1});
    h.step();
    auto glow = [&] {
        const auto quads = buildUiQuads(ui());
        auto it = std::find_if(quads.begin(), quads.end(), [&](const UiQuadOut& q) {
            return q.softness > 0.0f && q.min.x <= rect.min.x && q.max.x >= rect.max.x;
        });
        return it == quads.end() ? 0.0f : it->color.a;
    };
    const float early = glow();
    EXPECT_GT(early, 0.5f);
    h.stepSeconds(UiSystem::kFlashSeconds / 2);
    EXPECT_LT(glow(), early);
    EXPECT_GT(glow(), 0.0f);
    h.stepSeconds(UiSystem::kFlashSeconds / 2 + 0.02);
    EXPECT_EQ(glow(), 0.0f);
}

TEST_F(UiSkinScene, ANewSceneFadesInFromDarkOnRealTimeAndTheFirstShowsAtOnce) {
    EXPECT_EQ(ui().sceneFadeAlpha(), 0.0f);  // loaded before any frame: nothing to fade from
    h.engine().setTimeScale(0.0f);           // a scene may start paused; the fade goes on
    h.loadString(kUiTestScene, "UiTest");
    EXPECT_EQ(ui().sceneFadeAlpha(), 1.0f);
    h.stepSeconds(SceneFade::kSeconds / 2);
    EXPECT_GT(ui().sceneFadeAlpha(), 0.1f);
    EXPECT_LT(ui().sceneFadeAlpha(), 0.9f);
    h.stepSeconds(SceneFade::kSeconds / 2 + 0.02);
    EXPECT_EQ(ui().sceneFadeAlpha(), 0.0f);
}

}  // namespace
}  // namespace cc::test
