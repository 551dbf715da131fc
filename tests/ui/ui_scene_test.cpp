#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_quads.h"
#include "platform/ui/ui_system.h"
#include "support/harness.h"
#include "ui/ui_test_scene.h"

namespace cc::test {
namespace {

class UiScene : public ::testing::Test {
protected:
    UiScene() {
        ui().setScreenSize({1280, 720});
        h.loadString(kUiTestScene, "UiTest");
        h.step();
    }
    UiSystem& ui() { return *h.engine().system<UiSystem>(); }
    UiProbe& probe() { return *h.obj("Probe").getComponent<UiProbe>(); }
    glm::vec2 at(const std::string& path) { return ui().screenPointOf(h.obj(path)); }
    // Press at `from`, move by each step (one frame each), release where it ends.
    void drag(glm::vec2 from, const std::vector<glm::vec2>& moves) {
        h.touchDown(0, from);
        h.step();
        for (glm::vec2 m : moves) {
            from += m;
            h.touchMove(0, from);
            h.step();
        }
        h.touchUp(0, from);
        h.step();
    }
    Harness h;
};

TEST_F(UiScene, ButtonClickCallsItsBoundOperationsWithTheirArgumentsAndListeners) {
    int listenerCalls = 0;
    auto* button = h.obj("Canvas/ButtonA").getComponent<Button>();
    button->addListener([&] { ++listenerCalls; });
    button->addListener([&] { listenerCalls += 10; });
    // The label on the button is hit first; the click bubbles up to the button.
    EXPECT_EQ(ui().raycast(at("Canvas/ButtonA")), &h.obj("Canvas/ButtonA/Label"));
    h.tap("Canvas/ButtonA");
    EXPECT_EQ(probe().ints, (std::vector<int>{7}));
    EXPECT_EQ(probe().count, 1);
    EXPECT_EQ(listenerCalls, 11);

    // A press that leaves the button before release is no click.
    glm::vec2 p = at("Canvas/ButtonA");
    h.touchDown(0, p);
    h.step();
    EXPECT_TRUE(button->isPressed());
    h.touchMove(0, p + glm::vec2(0, 300));
    h.step();
    h.touchUp(0, p + glm::vec2(0, 300));
    h.step();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(probe().count, 1);
}

TEST_F(UiScene, ButtonDoesNothingWhileNotInteractableAndIsTintedDisabled) {
    auto* b = h.obj("Canvas/ButtonB").getComponent<Button>();
    auto* image = h.obj("Canvas/ButtonB").getComponent<Image>();
    EXPECT_EQ(image->tint, b->disabledColor);
    h.tap("Canvas/ButtonB");
    EXPECT_EQ(probe().count, 0);
    b->press();
    EXPECT_EQ(probe().count, 0);

    b->interactable = true;
    h.step();
    EXPECT_EQ(image->tint, b->normalColor);
    h.touchDown(0, at("Canvas/ButtonB"));
    h.step();
    EXPECT_EQ(image->tint, b->pressedColor);
    h.touchUp(0, at("Canvas/ButtonB"));
    h.step();
    EXPECT_EQ(probe().count, 1);
}

TEST_F(UiScene, BlockingPanelAndInactiveWidgetsTakeNoClicksButTouchesStayListed) {
    GameObject& blocker = *h.obj("Canvas").findChild("Blocker");
    const glm::vec2 button = at("Canvas/ButtonA");
    blocker.setActive(true);
    h.step();
    EXPECT_EQ(ui().raycast(button), &blocker);
    h.touchDown(3, button);
    h.step();
    // The aiming code still sees the touch, marked as taken by the UI.
    ASSERT_EQ(h.engine().input().touchCount(), 1);
    EXPECT_TRUE(h.engine().input().pointerOverUI(3));
    h.touchUp(3, button);
    h.step();
    EXPECT_EQ(probe().count, 0);

    blocker.setActive(false);
    h.obj("Canvas/ButtonA").setActive(false);
    h.step();
    // Nothing is under the point now: the touch is not the UI's.
    EXPECT_EQ(ui().raycast(button), nullptr);
    h.touchDown(4, button);
    h.step();
    EXPECT_EQ(h.engine().input().touchCount(), 1);
    EXPECT_FALSE(h.engine().input().pointerOverUI(4));
    h.touchUp(4, button);
    h.step();
    EXPECT_EQ(probe().count, 0);
    for (const auto& item : ui().drawList()) EXPECT_NE(item.object->name(), "ButtonA") << "drawn while inactive";
}

// The UI is laid out once a frame, at its end, with component look-ups kept from frame to frame: whatever code
// changes between frames (a window shown, a widget moved, components added or removed) is what the next touch
// and the next draw list see.
TEST_F(UiScene, LayoutFollowsChangesMadeBetweenFrames) {
    const glm::vec2 button = at("Canvas/ButtonA");
    GameObject& blocker = *h.obj("Canvas").findChild("Blocker");
    blocker.setActive(true);  // shown between frames: it takes the press
    h.tap(button);
    EXPECT_EQ(probe().count, 0);
    blocker.setActive(false);

    // Moved by its rect between frames: the press lands at the new place.
    auto* rect = h.obj("Canvas/ButtonA").getComponent<RectTransform>();
    rect->anchoredPosition.y += 200.0f;
    h.step();
    const glm::vec2 now = rect->screenRect().center();
    EXPECT_GT(now.y, button.y + 100.0f);
    h.tap(now);
    EXPECT_EQ(probe().count, 1);

    auto kindsOf = [&](const std::string& name) {
        std::vector<UiDrawItem::Kind> kinds;
        for (const auto& item : ui().drawList())
            if (item.object->name() == name) kinds.push_back(item.kind);
        return kinds;
    };
    GameObject& title = h.obj("Canvas/Title");
    ASSERT_EQ(kindsOf("Title"), std::vector<UiDrawItem::Kind>{UiDrawItem::Kind::Text});
    Image& backdrop = title.addComponent<Image>();
    h.step();
    EXPECT_EQ(kindsOf("Title"), (std::vector<UiDrawItem::Kind>{UiDrawItem::Kind::Text, UiDrawItem::Kind::Image}));
    h.engine().destroy(&backdrop);
    h.step();
    h.step();
    EXPECT_EQ(kindsOf("Title"), std::vector<UiDrawItem::Kind>{UiDrawItem::Kind::Text});
    // An object in another's place in the walk, with other components, is read afresh.
    h.engine().destroy(&title);
    h.step();
    GameObject& other = h.engine().createObject("Other", &h.obj("Canvas"));
    other.addComponent<RectTransform>();
    other.addComponent<RawImage>();
    h.step();
    EXPECT_EQ(kindsOf("Other"), std::vector<UiDrawItem::Kind>{UiDrawItem::Kind::RawImage});
    EXPECT_TRUE(kindsOf("Title").empty());
}

TEST_F(UiScene, OverlappingWidgetsLaterSiblingAndHigherCanvasWin) {
    // The toggle sits over the middle of an extra full-width strip added under it.
    GameObject& canvas = h.obj("Canvas");
    GameObject& strip = h.engine().createObject("Strip", &canvas);
    auto& rt = strip.addComponent<RectTransform>();
    rt.anchorMin = {0, 0.5f};
    rt.anchorMax = {1, 0.5f};
    rt.sizeDelta = {0, 1000};
    strip.addComponent<Image>();
    h.step();
    const glm::vec2 toggle = at("Canvas/Toggle");
    EXPECT_EQ(ui().raycast(toggle), &strip);  // last child draws on top
    // Move the strip to a separate canvas below the main one: the toggle wins again.
    GameObject& low = h.engine().createObject("LowCanvas");
    low.addComponent<Canvas>().sortOrder = -1;
    strip.setParent(&low, false);
    h.step();
    EXPECT_EQ(ui().raycast(toggle), &h.obj("Canvas/Toggle"));
    low.getComponent<Canvas>()->sortOrder = 5;
    h.step();
    EXPECT_EQ(ui().raycast(toggle), &strip);
}

TEST_F(UiScene, SliderFollowsPressAndDragAndReportsEachNewValue) {
    auto* slider = h.obj("Canvas/Slider").getComponent<Slider>();
    const UiRect r = h.obj("Canvas/Slider").getComponent<RectTransform>()->screenRect();
    const float y = r.center().y;
    const float w = r.size().x;
    drag({r.min.x + w * 0.2f, y}, {{w * 0.1f, 0}, {w * 0.3f, 40}, {w, 0}});
    ASSERT_EQ(probe().floats.size(), 4u);
    EXPECT_NEAR(probe().floats[0], 2.0f, 0.01);
    EXPECT_NEAR(probe().floats[1], 3.0f, 0.01);
    EXPECT_NEAR(probe().floats[2], 6.0f, 0.01);  // vertical movement does not matter
    EXPECT_NEAR(probe().floats[3], 10.0f, 0.01);  // clamped at the end
    EXPECT_FLOAT_EQ(slider->value, 10.0f);
    // The fill follows the value.
    h.step();
    const UiRect fill = h.obj("Canvas/Slider/Fill").getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(fill.max.x, r.max.x, 0.5);

    slider->interactable = false;
    drag({r.min.x + 1, y}, {{5, 0}});
    EXPECT_EQ(probe().floats.size(), 4u);
    EXPECT_FLOAT_EQ(slider->value, 10.0f);

    // Setting the same value again reports nothing; whole numbers round.
    slider->setValue(10.0f);
    slider->wholeNumbers = true;
    slider->setValue(3.4f);
    EXPECT_EQ(probe().floats.back(), 3.0f);
    EXPECT_EQ(probe().floats.size(), 5u);
}

TEST_F(UiScene, ToggleFlipsOnClickAndShowsItsCheckmark) {
    auto* toggle = h.obj("Canvas/Toggle").getComponent<Toggle>();
    auto* check = h.obj("Canvas/Toggle/Checkmark").getComponent<Image>();
    EXPECT_TRUE(check->hidden);
    h.tap("Canvas/Toggle");
    EXPECT_TRUE(toggle->isOn);
    EXPECT_FALSE(check->hidden);
    h.tap("Canvas/Toggle");
    EXPECT_EQ(probe().bools, (std::vector<bool>{true, false}));
    toggle->setIsOnWithoutNotify(true);
    toggle->setIsOn(true);
    EXPECT_EQ(probe().bools.size(), 2u);
    EXPECT_FALSE(check->hidden);
}

TEST_F(UiScene, DragHandlerGetsDownBeginPerFrameDeltasEndAndUp) {
    auto* probeDrag = h.obj("Canvas/DragArea").getComponent<DragProbe>();
    const glm::vec2 start = at("Canvas/DragArea");
    // The first move stays under the drag threshold; the drag starts with the second.
    drag(start, {{2, 0}, {30, 0}, {20, 5}, {0, 0}, {-7, 1}});
    EXPECT_EQ(probeDrag->events,
              (std::vector<std::string>{"down", "begin", "drag", "drag", "drag", "end", "up"}));
    ASSERT_EQ(probeDrag->deltas.size(), 3u);
    EXPECT_EQ(probeDrag->deltas[0], glm::vec2(30, 0));
    EXPECT_EQ(probeDrag->deltas[1], glm::vec2(20, 5));
    EXPECT_EQ(probeDrag->deltas[2], glm::vec2(-7, 1));
    // A drag starting on a button is not a click of the button.
    probeDrag->events.clear();
    h.touchDown(0, at("Canvas/ButtonA"));
    h.step();
    h.touchMove(0, at("Canvas/ButtonA") + glm::vec2(40, 0));
    h.step();
    h.touchUp(0, at("Canvas/ButtonA") + glm::vec2(40, 0));
    h.step();
    EXPECT_EQ(probe().count, 1);  // the button has no drag handler: still its click
    EXPECT_TRUE(probeDrag->events.empty());
}

TEST_F(UiScene, CanvasScalesWithTheScreenInLandscapeAndPortrait) {
    struct Case {
        glm::vec2 screen;
        float scale;
    };
    // Reference 800x600, match 0.5: the geometric mean of the width and height ratios.
    for (Case c : {Case{{1280, 720}, 1.385641f}, Case{{720, 1280}, 1.385641f}, Case{{1600, 1200}, 2.0f}}) {
        ui().setScreenSize(c.screen);
        ui().layoutNow();
        auto* canvas = h.obj("Canvas").getComponent<Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
        const UiRect button = h.obj("Canvas/ButtonA").getComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(button.size().x, 200 * c.scale, 1e-2);
        EXPECT_NEAR(button.size().y, 80 * c.scale, 1e-2);
        EXPECT_NEAR(button.center().x, c.screen.x / 2 - 150 * c.scale, 1e-2);
        // The title keeps to the top edge, across the whole width.
        const UiRect title = h.obj("Canvas/Title").getComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(title.max.y, c.screen.y, 1e-2);
        EXPECT_NEAR(title.size().x, c.screen.x, 1e-2);
        // Text is laid out at the scaled pixel size, so it stays sharp.
        for (const auto& item : ui().drawList())
            if (item.object->name() == "Title") {
                EXPECT_NEAR(item.pixelsPerUnit, c.scale, 1e-4);
            }
    }
}

TEST_F(UiScene, ScreenSizeComesFromTheDeviceUnlessFixed) {
    ui().followDevice();
    h.device().setScreenSize({720, 1280});
    ui().layoutNow();
    EXPECT_EQ(ui().screenSize(), glm::vec2(720, 1280));
    ui().setScreenSize({1000, 500});
    h.device().setScreenSize({640, 480});
    ui().layoutNow();
    EXPECT_EQ(ui().screenSize(), glm::vec2(1000, 500));
}

TEST_F(UiScene, TextLaysOutCyrillicAtTheCanvasScale) {
    auto* title = h.obj("Canvas/Title").getComponent<Text>();
    const UiRect r = h.obj("Canvas/Title").getComponent<RectTransform>()->screenRect();
    const TextLayout& l = title->layout(ui().fonts(), r.size(), 1.385641f);
    EXPECT_EQ(l.pixelSize, 55);
    ASSERT_GE(l.glyphs.size(), 10u);
    EXPECT_EQ(l.glyphs[0].codepoint, U'П');
    for (const GlyphBox& g : l.glyphs) EXPECT_GT(g.width * g.height, 0);
    // Changing the text every frame reuses the open font.
    size_t fonts = ui().fonts().openFontCount();
    for (int i = 0; i < 20; ++i) {
        title->setText("Счёт " + std::to_string(i));
        title->layout(ui().fonts(), r.size(), 1.385641f);
    }
    EXPECT_EQ(ui().fonts().openFontCount(), fonts);
}

TEST_F(UiScene, QuadsForTheRendererFollowDrawOrderAndKeepTextInsideItsRect) {
    auto quads = buildUiQuads(ui());
    // Title glyphs first (it is child 0), then the button's image, then its label's glyphs.
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads.front().source, UiQuadOut::Source::GlyphAtlas);
    const UiRect button = h.obj("Canvas/ButtonA").getComponent<RectTransform>()->screenRect();
    auto image = std::find_if(quads.begin(), quads.end(), [&](const UiQuadOut& q) {
        return q.source == UiQuadOut::Source::Plain && q.min == button.min;
    });
    ASSERT_NE(image, quads.end());
    EXPECT_EQ(image->color, glm::vec4(0.2f, 0.6f, 1.0f, 1.0f));
    int labelGlyphs = 0;
    for (auto it = image + 1; it != quads.end() && it->source == UiQuadOut::Source::GlyphAtlas; ++it) {
        ++labelGlyphs;
        EXPECT_GE(it->min.x, button.min.x);
        EXPECT_LE(it->max.x, button.max.x);
        EXPECT_GE(it->min.y, button.min.y);
        EXPECT_LE(it->max.y, button.max.y);
        EXPECT_LT(it->uvTopLeft.x, it->uvBottomRight.x);
        EXPECT_LT(it->uvTopLeft.y, it->uvBottomRight.y);
    }
    EXPECT_EQ(labelGlyphs, 6);  // "Играть"
    // The hidden checkmark and the inactive blocker draw nothing.
    const UiRect check = h.obj("Canvas/Toggle/Checkmark").getComponent<RectTransform>()->screenRect();
    for (const auto& q : quads) EXPECT_FALSE(q.min == check.min && q.max == check.max);
    EXPECT_EQ(std::count_if(quads.begin(), quads.end(),
                            [&](const UiQuadOut& q) { return q.max - q.min == glm::vec2(1280, 720); }),
              0);
}

TEST_F(UiScene, TapByObjectPressesOnlyWhatAFingerCouldReach) {
    EXPECT_TRUE(ui().tap(h.obj("Canvas/ButtonA")));
    EXPECT_EQ(probe().count, 1);
    EXPECT_TRUE(ui().tap(h.obj("Canvas/Toggle")));
    EXPECT_EQ(probe().bools, (std::vector<bool>{true}));
    EXPECT_TRUE(ui().tap(h.obj("Canvas/ButtonB")));  // reachable, but not interactable
    EXPECT_EQ(probe().count, 1);

    GameObject& blocker = *h.obj("Canvas").findChild("Blocker");
    blocker.setActive(true);
    EXPECT_FALSE(ui().tap(h.obj("Canvas/ButtonA")));
    blocker.setActive(false);
    GameObject& button = h.obj("Canvas/ButtonA");
    button.setActive(false);
    EXPECT_FALSE(ui().tap(button));
    EXPECT_EQ(probe().count, 1);
}

TEST_F(UiScene, ButtonHiddenWhileHeldIsNotPressedWhenShownAgain) {
    GameObject& button = h.obj("Canvas/ButtonA");
    auto* b = button.getComponent<Button>();
    const glm::vec2 p = at("Canvas/ButtonA");
    h.touchDown(0, p);
    h.step();
    ASSERT_TRUE(b->isPressed());
    button.setActive(false);
    h.touchUp(0, p);
    h.step();
    button.setActive(true);
    h.step();
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(button.getComponent<Image>()->tint, b->normalColor);
    EXPECT_EQ(probe().count, 0);
}

TEST_F(UiScene, CanvasGroupFadesLocksOrLetsTouchesThrough) {
    auto& group = h.obj("Canvas/ButtonA").addComponent<CanvasGroup>();
    group.alpha = 0.5f;
    h.step();
    float labelAlpha = -1, imageAlpha = -1;
    for (const auto& item : ui().drawList()) {
        if (item.object->name() == "Label") labelAlpha = item.color.a;
        if (item.object->name() == "ButtonA") imageAlpha = item.color.a;
    }
    EXPECT_FLOAT_EQ(labelAlpha, 0.5f);
    EXPECT_FLOAT_EQ(imageAlpha, 0.5f);

    group.interactable = false;
    h.tap("Canvas/ButtonA");
    EXPECT_EQ(probe().count, 0);
    EXPECT_EQ(h.obj("Canvas/ButtonA").getComponent<Image>()->tint,
              h.obj("Canvas/ButtonA").getComponent<Button>()->disabledColor);

    // Letting touches through: the button's graphics are no longer hit; the canvas has none.
    group.interactable = true;
    group.blocksRaycasts = false;
    h.step();
    EXPECT_EQ(ui().raycast(at("Canvas/ButtonA")), nullptr);
    group.blocksRaycasts = true;
    h.tap("Canvas/ButtonA");
    EXPECT_EQ(probe().count, 1);
}

}  // namespace
}  // namespace cc::test
