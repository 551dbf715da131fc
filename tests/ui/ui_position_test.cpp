// A widget's transform position is where it is drawn: copying one widget's
// world position onto another, in another parent, shown or hidden, puts it
// there; moving the transform moves the drawing.
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/object_path.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/harness.h"

namespace cc::test {
namespace {

const char* kScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
  {"type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}], "children": [
  {"name": "TopLeft", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
    "sizeDelta": [480, 56], "anchoredPosition": [16, -16]}], "children": [
    {"name": "Counter", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
      "sizeDelta": [110, 48], "anchoredPosition": [220, 0]}, {"type": "Image"}]}]},
  {"name": "Middle", "components": [{"type": "RectTransform", "sizeDelta": [300, 300], "anchoredPosition": [100, -50]}],
   "children": [
    {"name": "Shown", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 1],
      "sizeDelta": [40, 40], "anchoredPosition": [10, 10]}, {"type": "Image"}]},
    {"name": "Hidden", "active": false, "children": [
      {"name": "Icon", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
        "pivot": [0, 1], "sizeDelta": [40, 40], "anchoredPosition": [-5, -5]}, {"type": "Image"}]}]}]}]}]})";

GameObject* findRelativeObjectForTest(Harness& h, const std::string& path) {
    // Hidden objects are found through their parent.
    return findRelativeObject(h.obj("Canvas"), path.substr(path.find('/') + 1));
}

glm::vec2 topLeft(GameObject& o) {
    const UiRect& r = o.getComponent<RectTransform>()->screenRect();
    return {r.min.x, r.max.y};
}

TEST(UiPosition, ACopiedWorldPositionIsWhereTheWidgetIsDrawn) {
    for (const char* mover : {"Canvas/Middle/Shown", "Canvas/Middle/Hidden/Icon"}) {
        SCOPED_TRACE(mover);
        Harness h;
        h.engine().system<UiSystem>()->setScreenSize({1280, 720});
        h.loadString(kScene, "Ui");
        h.step();
        GameObject& counter = h.obj("Canvas/TopLeft/Counter");
        EXPECT_EQ(topLeft(counter), glm::vec2(236, 704));
        GameObject* icon = findRelativeObjectForTest(h, mover);
        ASSERT_NE(icon, nullptr);
        icon->transform().setPosition(counter.transform().position());
        h.obj("Canvas/Middle").findChild("Hidden")->setActive(true);
        h.step();
        EXPECT_EQ(topLeft(*icon), glm::vec2(236, 704));
        // And the transform reads back the place it is drawn at.
        EXPECT_EQ(glm::vec2(icon->transform().position()), glm::vec2(counter.transform().position()));
    }
}

TEST(UiPosition, MovingTheTransformMovesTheDrawingAndTheAnchoredPositionWithIt) {
    Harness h;
    h.engine().system<UiSystem>()->setScreenSize({1280, 720});
    h.loadString(kScene, "Ui");
    h.step();
    GameObject& shown = h.obj("Canvas/Middle/Shown");
    const glm::vec2 before = topLeft(shown);
    shown.transform().setLocalPosition(shown.transform().localPosition() + glm::vec3(30, -20, 0));
    h.step();
    EXPECT_EQ(topLeft(shown), before + glm::vec2(30, -20));
    EXPECT_EQ(shown.getComponent<RectTransform>()->anchoredPosition, glm::vec2(40, -10));
    // Unmoved, later layouts leave it where it is.
    h.step(3);
    EXPECT_EQ(topLeft(shown), before + glm::vec2(30, -20));
}

// A hidden branch is placed again when its place changes (a new screen size, a resized parent, its own
// anchored position set while hidden) and reads the same as one laid out that way from the start.
TEST(UiPosition, AHiddenBranchIsPlacedAgainWhenItsPlaceChanges) {
    struct Layout {
        glm::vec2 screen{1280, 720};
        glm::vec2 parentSize{300, 300};
        glm::vec2 anchor{0, 0};  // of the hidden branch, from its parent's lower left corner
    };
    auto hiddenIconAt = [](Layout first, Layout later) {
        Harness h;
        UiSystem* ui = h.engine().system<UiSystem>();
        h.loadString(kScene, "Ui");
        auto* parent = h.obj("Canvas/Middle").getComponent<RectTransform>();
        GameObject* hidden = h.obj("Canvas/Middle").findChild("Hidden");
        auto& rect = hidden->addComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
        auto apply = [&](const Layout& l) {
            ui->setScreenSize(l.screen);
            parent->sizeDelta = l.parentSize;
            rect.anchoredPosition = l.anchor;
        };
        apply(first);
        h.step(2);
        apply(later);
        h.step();
        return glm::vec2(findRelativeObjectForTest(h, "Canvas/Middle/Hidden/Icon")->transform().position());
    };
    const Layout changes[] = {{{1000, 1000}}, {{1280, 720}, {200, 400}}, {{1280, 720}, {300, 300}, {30, 40}}};
    for (const Layout& later : changes) {
        EXPECT_EQ(hiddenIconAt(Layout{}, later), hiddenIconAt(later, later));
        EXPECT_NE(hiddenIconAt(Layout{}, Layout{}), hiddenIconAt(later, later));
    }
}

// The scene on a 1280 x 720 screen.
UiSystem* loadAt720p(Harness& h) {
    UiSystem* ui = h.engine().system<UiSystem>();
    ui->setScreenSize({1280, 720});
    h.loadString(kScene, "Ui");
    return ui;
}

// A shown object is placed again only when what places it changed (its transform, its own rect, its
// parent's place), and ends where a layout from the start with the same rects puts it.
TEST(UiPosition, AShownObjectIsPlacedAgainOnlyWhenItsPlaceChanges) {
    struct Change {
        const char* what;
        void (*apply)(Harness&);
        std::uint64_t placed;  // shown objects placed again
    };
    const Change changes[] = {
        {"nothing", [](Harness&) {}, 0},
        {"a leaf's rect", [](Harness& h) { h.obj("Canvas/TopLeft/Counter").getComponent<RectTransform>()->anchoredPosition = {200, -4}; }, 1},
        {"a parent's size", [](Harness& h) { h.obj("Canvas/Middle").getComponent<RectTransform>()->sizeDelta = {200, 400}; }, 2},
        {"the screen", [](Harness& h) { h.engine().system<UiSystem>()->setScreenSize({1000, 1000}); }, 5},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Harness h;
        UiSystem* ui = loadAt720p(h);
        h.step(2);
        const std::uint64_t before = ui->placements();
        c.apply(h);
        h.step(3);
        EXPECT_EQ(ui->placements() - before, c.placed);
        Harness fresh;
        loadAt720p(fresh);
        c.apply(fresh);
        fresh.step();
        for (const char* path : {"Canvas/TopLeft", "Canvas/TopLeft/Counter", "Canvas/Middle", "Canvas/Middle/Shown"}) {
            SCOPED_TRACE(path);
            EXPECT_EQ(h.obj(path).getComponent<RectTransform>()->screenRect(),
                      fresh.obj(path).getComponent<RectTransform>()->screenRect());
            EXPECT_EQ(h.obj(path).transform().position(), fresh.obj(path).transform().position());
        }
    }
    // A transform moved by code: only it is placed again, once, and it stays where it was put.
    Harness h;
    UiSystem* ui = loadAt720p(h);
    h.step(2);
    const std::uint64_t before = ui->placements();
    GameObject& shown = h.obj("Canvas/Middle/Shown");
    shown.transform().setLocalPosition({5, 6, 0});
    h.step(3);
    EXPECT_EQ(ui->placements() - before, 1u);
    EXPECT_EQ(shown.transform().localPosition(), glm::vec3(5, 6, 0));
}

}  // namespace
}  // namespace cc::test
