/*
 * Plays the level menu the way a player does: a harness seeds the stored preferences, loads a
 * scene, steps frames, taps or drags, and the checks read object state and screen rectangles. The
 * menu places its list from the unlock count as the scene starts, so the count is stored before
 * the load. The first test follows the stars of a win through a progress reset. The others follow
 * the list's resting place, its two ends and its glide, with a menu of a hundred levels built from
 * a string for the long case.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/levels_manager.h"
#include "platform/core/game_object.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"
#include "shooting/level_result.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// A button without a "Stars" child gives 0, the same as one with every star hidden. A check for 0
// therefore proves something only after the same path has shown stars.
int starsShown(GameObject& button) {
    GameObject* stars = button.findChild("Stars");
    int shown = 0;
    for (size_t i = 0; stars && i < stars->childCount(); ++i) shown += stars->child(i)->activeSelf() ? 1 : 0;
    return shown;
}

TEST(ErasingProgress, TheLastWinsStarsDoNotComeBackOnTheNextMenuVisit) {
    Harness h(gameAssets());
    // As the win window leaves it: level 1 won with three stars in this run.
    starsRecords::rateStar = 3;
    // These statics live outside the scene and the store, so erasing the store alone would leave
    // them for the next menu visit to write back under key "1".
    starsRecords::CurrentSceneManager = std::string("1");
    h.prefs().setInt("CountLevelsUnlock", 2);
    h.load("StandartLevels");
    h.step();
    // Shows that the win reached the menu, and that the path to the stars is right for the zero
    // check below.
    ASSERT_EQ(starsShown(h.obj("Canvas/LevelsView/List/1")), 3);

    h.load("MainMenu");
    h.step();
    h.tap("Canvas/SettingsButton");
    h.tap("Canvas/Settings/Panel/ResetButton");
    h.tap("Canvas/Settings/Panel/ConfirmReset/Yes");
    EXPECT_FALSE(h.prefs().hasKey("1"));

    h.load("StandartLevels");
    h.step();
    EXPECT_EQ(starsShown(h.obj("Canvas/LevelsView/List/1")), 0);
    EXPECT_FALSE(h.prefs().hasKey("1")) << "the menu wrote the erased stars back";
}

// --- the level list ---

constexpr const char* kList = "Canvas/LevelsView/List";
// Screen y grows upwards, so the list is visible from 0 up to 720 - 110 = 610.
constexpr float kScreenTop = 720.0f, kHeader = 110.0f;

std::string levelPath(int level) { return std::string(kList) + "/" + std::to_string(level); }

// Runs the layout first, because a list moved since the last layout pass would otherwise be
// measured where it used to be.
UiRect screenRectOf(Harness& h, const std::string& path) {
    h.engine().system<UiSystem>()->layoutNow();
    return h.obj(path).getComponent<RectTransform>()->screenRect();
}

// Fully on screen below the header, and nothing covers it.
void expectInView(Harness& h, int level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const UiRect r = screenRectOf(h, levelPath(level));
    EXPECT_GE(r.min.y, 0.0f);
    EXPECT_LE(r.max.y, kScreenTop - kHeader);
    EXPECT_GE(r.min.x, 0.0f);
    EXPECT_LE(r.max.x, 1280.0f);
    EXPECT_NO_THROW(h.screenPointOf(levelPath(level)));
}

// Relies on screenPointOf throwing for a point that cannot be touched. Whatever the reason, a
// std::runtime_error counts as covered.
bool coveredByHeader(Harness& h, int level) {
    try {
        h.screenPointOf(levelPath(level));
        return false;
    } catch (const std::runtime_error&) {
        return true;
    }
}

TEST(LevelList, TheNewestUnlockedLevelIsInViewForAnyUnlockCount) {
    // The counts stand on both sides of the 13 buttons: 11 leaves two locked, while 50 and 100 go
    // past the end and are clamped to level 13.
    for (int unlocked : {1, 2, 5, 9, 10, 11, 50, 100}) {
        SCOPED_TRACE(unlocked);
        Harness h(gameAssets());
        h.prefs().setInt("CountLevelsUnlock", unlocked);
        h.load("StandartLevels");
        h.step();
        const int levels = static_cast<int>(h.obj(kList).childCount());
        ASSERT_EQ(levels, 13);
        expectInView(h, std::min(unlocked, levels));
        // Every visit rests the newest button on the same line.
        EXPECT_NEAR(screenRectOf(h, levelPath(std::min(unlocked, levels))).max.y, kScreenTop - kHeader - 200.0f, 0.5f);
    }
}

TEST(LevelList, DraggingReachesLevelOneWithoutPressingWhatTheFingerStartedOn) {
    Harness h(gameAssets());
    h.prefs().setInt("CountLevelsUnlock", 10);
    h.load("StandartLevels");
    h.step();
    // With ten levels open the list has moved up far enough to put level 1 under the header, so
    // the drag has something to uncover.
    ASSERT_TRUE(coveredByHeader(h, 1));
    // The finger goes down on level 6's button and drags the list down.
    const glm::vec2 from = h.screenPointOf(levelPath(6));
    // Down is negative y and the list follows the finger. The 30 frames afterwards let the glide
    // run out before positions are read.
    h.drag(from, from - glm::vec2(0, 300), 20);
    h.step(30);
    EXPECT_EQ(h.engine().sceneName(), "StandartLevels") << "a drag is not a press";
    expectInView(h, 1);
    // A still tap on the uncovered button loads its level, so the missing load above came from the
    // drag and not from a dead button.
    h.tap(levelPath(1));
    h.step();
    EXPECT_EQ(h.engine().sceneName(), "1");
}

TEST(LevelList, TheListStopsAtBothEndsAndGlidesAfterAFlick) {
    Harness h(gameAssets());
    h.prefs().setInt("CountLevelsUnlock", 5);
    h.load("StandartLevels");
    h.step();
    ScrollRect& scroll = *h.obj("Canvas/LevelsView").getComponent<ScrollRect>();
    // 720 - 110 - 200 = 410, the height at which the newest unlocked button rests when the menu
    // opens.
    const float line = kScreenTop - kHeader - 200.0f;
    const glm::vec2 middle(640, 300);
    // Far down: level 1's top stops on the line; far up: the last level's.
    h.drag(middle, middle - glm::vec2(0, 2000), 10);
    // The drag is much longer than the list's travel; these frames let it settle on its end before
    // the comparison.
    h.step(200);
    EXPECT_NEAR(screenRectOf(h, levelPath(1)).max.y, line, 0.5f);
    h.drag(middle, middle + glm::vec2(0, 2000), 10);
    h.step(200);
    EXPECT_NEAR(screenRectOf(h, levelPath(13)).max.y, line, 0.5f);

    // A short flick up from the bottom end: the list goes on after the finger lifts,
    // slows down, and comes to rest between the ends.
    h.drag(middle, middle - glm::vec2(0, 2000), 10);
    h.step(200);
    // 60 units in 3 frames is short enough not to reach the other end, yet quick enough to leave
    // the list moving at release.
    h.drag(middle, middle + glm::vec2(0, 60), 3);
    const float atRelease = screenRectOf(h, levelPath(1)).max.y;
    const float speed = scroll.velocity();
    EXPECT_GT(speed, 100.0f);
    h.step(5);
    const float later = screenRectOf(h, levelPath(1)).max.y;
    EXPECT_GT(later, atRelease + 5.0f) << "glides on";
    EXPECT_LT(scroll.velocity(), speed) << "slows down";
    h.step(400);
    // Compared exactly: the glide has to end in a true zero, not in an ever smaller speed.
    EXPECT_EQ(scroll.velocity(), 0.0f);
    const float rest = screenRectOf(h, levelPath(1)).max.y;
    EXPECT_GT(rest, later);
    EXPECT_LE(screenRectOf(h, levelPath(13)).max.y, line + 0.5f);
    // A finger that stops before lifting leaves the list where it is.
    h.touchDown(0, middle);
    h.step();
    h.touchMove(0, middle + glm::vec2(0, 40));
    h.step();
    // Ten frames with the finger down but still, so the speed of the earlier move is no longer
    // there to be carried into the release.
    h.step(10);
    h.touchUp(0, middle + glm::vec2(0, 40));
    h.step();
    const float held = screenRectOf(h, levelPath(1)).max.y;
    h.step(30);
    EXPECT_EQ(screenRectOf(h, levelPath(1)).max.y, held);
}

// A hundred levels in the menu's geometry: one pitch per level, as much as the
// menu moves the list per unlocked level.
std::string hundredLevelMenu() {
    // Buttons zigzag between x -170 and 170, each 35 lower than the last. The hundredth has its
    // top at -35 * 99 = -3465 and is 64 high, so the list must be 3529 tall. They share the name
    // "b" here; the menu renames them by number, which is what lets levelPath find them.
    std::string buttons;
    for (int i = 0; i < 100; ++i) {
        if (i) buttons += ",";
        buttons += R"({"name": "b", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
          "pivot": [0.5, 1], "sizeDelta": [240, 64], "anchoredPosition": [)" +
                   std::to_string(i % 2 ? 170 : -170) + ", " + std::to_string(-35 * i) + R"(]},
          {"type": "Image"}, {"type": "Button", "interactable": false}],
          "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";
    }
    // The view is 610 high and the list's top starts 235 below its top edge, at 375. One unlocked
    // level moves the list up 35, putting level 1 at 410. With a hundred unlocked it moves 3500,
    // and level 100 lands at 375 + 3500 - 3465 = 410 as well.
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}], "children": [
      {"name": "LevelsView", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
        "sizeDelta": [0, -110], "anchoredPosition": [0, -55]}, {"type": "Image", "color": [0, 0, 0, 0]},
        {"type": "ScrollRect", "content": {"ref": "List"}, "stopLine": 200}], "children": [
        {"name": "List", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
          "pivot": [0.5, 1], "sizeDelta": [0, 3529], "anchoredPosition": [0, -235]}, {"type": "LevelsManager"}],
         "children": [)" +
           buttons + R"(]}]}]}]})";
}

TEST(LevelList, AHundredUnlockedLevelsShowTheNewestAndFlicksReachTheFirst) {
    Harness h;
    h.prefs().setInt("CountLevelsUnlock", 100);
    h.loadString(hundredLevelMenu(), "StandartLevels");
    h.step();
    expectInView(h, 100);
    // Level 1 may be hidden under the header or lie wholly above the screen; either way it is out
    // of reach at first.
    EXPECT_TRUE(coveredByHeader(h, 1) || screenRectOf(h, levelPath(1)).min.y > kScreenTop);
    // Stops as soon as level 1's top is at or below the header's edge. The limit of 20 flicks
    // turns a stuck list into a failed check instead of an endless loop.
    for (int flick = 0; flick < 20 && screenRectOf(h, levelPath(1)).max.y > kScreenTop - kHeader; ++flick) {
        h.drag({640, 500}, {640, 100}, 4);
        h.step(60);
    }
    expectInView(h, 1);
}

}  // namespace
}  // namespace cc::test
