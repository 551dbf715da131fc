// The level rig's windows on the real canvas: an open window is drawn over the
// HUD and takes the touches that land on it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "presentation/canvas_control.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"

namespace cc::test {
namespace {

constexpr const char* kPauseButton = "StandardLevel/Canvas/ButtonsPanel/InGameButtons/PauseButton";

bool isUnder(const GameObject* o, const GameObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// The first and last draw-list places of everything under `root`.
std::pair<int, int> drawSpan(UiSystem& ui, const GameObject& root) {
    int first = -1, last = -1;
    const auto& items = ui.drawList();
    for (size_t i = 0; i < items.size(); ++i)
        if (isUnder(items[i].object, root)) {
            if (first < 0) first = static_cast<int>(i);
            last = static_cast<int>(i);
        }
    return {first, last};
}

TEST(LevelWindows, AnOpenWindowCoversTheHudBeneathIt) {
    struct Case {
        const char* window;
        const char* covered;  // a HUD element inside the window's area
    };
    for (Case c : {Case{"pause menu", "BallCounter/Counter/Plus"}, Case{"pause menu", "StageLabel"},
                   Case{"win window", "ButtonsPanel/InGameButtons/PauseButton"},
                   Case{"lose window", "ButtonsPanel/InGameButtons/PauseButton"}}) {
        SCOPED_TRACE(std::string(c.window) + " over " + c.covered);
        Harness h{gameAssets()};
        h.loadString(rigLevel(1), "1");
        h.step();
        GameObject* window = nullptr;
        if (std::string(c.window) == "pause menu") {
            h.tap(std::string(kPauseButton));
            window = CanvasControl::trPause.get().get();
        } else if (std::string(c.window) == "lose window") {
            // Still in the game: the lose window hides the in-game buttons only 0.3 s later.
            window = ButtonsControl::LooseButtons.get().get();
            window->setActive(true);
        } else {
            // The last box goes: the census opens the win window.
            h.engine().destroy(h.obj("StandardLevel/allBoxes/RedBoxes").child(0)->findChild("Box"));
            h.step(2);
            window = ButtonsControl::WinButtons.get().get();
        }
        ASSERT_TRUE(window && window->activeInHierarchy());
        GameObject& covered = h.obj("StandardLevel/Canvas/" + std::string(c.covered));
        auto& ui = *h.engine().system<UiSystem>();
        ui.layoutNow();
        const int coveredLast = drawSpan(ui, covered).second;
        const int windowFirst = drawSpan(ui, *window).first;
        ASSERT_GE(coveredLast, 0);
        ASSERT_GE(windowFirst, 0);
        EXPECT_LT(coveredLast, windowFirst) << "drawn over the open window";
        EXPECT_TRUE(isUnder(ui.raycast(ui.screenPointOf(covered)), *window)) << "a touch there reaches the HUD";
    }
}

// Every button of the two end windows, pressed by a finger on the real rig.
TEST(LevelWindows, TheEndWindowsButtonsLeadWhereTheySay) {
    struct Case {
        const char* window;
        const char* button;
        const char* scene;  // where the press leads
    };
    for (Case c : {Case{"WinWindow", "NextButton", "2"}, Case{"WinWindow", "RestartButton", "1"},
                   Case{"WinWindow", "MenuButton", "StandartLevels"}, Case{"LoseWindow", "RestartButton", "1"},
                   Case{"LoseWindow", "MenuButton", "StandartLevels"}}) {
        SCOPED_TRACE(std::string(c.window) + "/" + c.button);
        Harness h{gameAssets()};
        h.loadString(rigLevel(1), "1");
        h.step();
        GameObject* root = &h.obj("StandardLevel");
        // The box goes for a win; for a loss the stream, which misses it, runs dry.
        const bool win = std::string(c.window) == "WinWindow";
        if (win) h.engine().destroy(h.obj("StandardLevel/allBoxes/RedBoxes").child(0)->findChild("Box"));
        GameObject* window = win ? ButtonsControl::WinButtons.get().get() : ButtonsControl::LooseButtons.get().get();
        for (int i = 0; i < 1000 && !window->activeSelf(); ++i) h.step();
        ASSERT_TRUE(window->activeSelf());
        h.stepSeconds(1.0);  // the window has popped in; the lose window has paused the game
        h.tap("StandardLevel/Canvas/ButtonsPanel/" + std::string(c.window) + "/Panel/" + c.button);
        EXPECT_EQ(h.engine().sceneName(), c.scene);
        EXPECT_NE(h.engine().find("StandardLevel"), root) << "a new scene";
    }
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

// When the balls run out, the HUD's counter (refreshed once a second while firing) says what the
// lose window says, not the count of the last refresh.
TEST(LevelWindows, OutOfBallsTheHudAndTheLoseWindowAgree) {
    Harness h{gameAssets()};
    h.loadString(rigLevel(1), "1");  // a box out of the stream's way: the balls run out
    h.step();
    GameObject* lose = ButtonsControl::LooseButtons.get().get();
    ASSERT_NE(lose, nullptr);
    for (int i = 0; i < 2000 && !lose->activeSelf(); ++i) h.step();
    ASSERT_TRUE(lose->activeSelf());
    const std::string hud = h.obj("StandardLevel/Canvas/BallCounter/Counter/Balls").getComponent<Text>()->text;
    const std::string window = lose->child(0)->findChild("BallsLeft")->getComponent<Text>()->text;
    EXPECT_EQ(window, "0");
    EXPECT_EQ(hud, window);
}

}  // namespace
}  // namespace cc::test
