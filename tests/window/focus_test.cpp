// The UI focus by keyboard and gamepad, from SDL events in an offscreen window as the windowed
// run feeds them: Tab walks every widget a finger could press in the topmost window of every
// scene, Return, Space and the pad's A press the focused one through the touch list, the arrows
// and the D-pad go the way they point, and in a level the shoulders reach the bonus buttons.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "presentation/canvas_control.h"
#include "presentation/pause_menu.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"
#include "support/scene_windows.h"
#include "support/window_input_fixture.h"

namespace cc::test {
namespace {

class Focus : public WindowInputTest {
public:
    Selectable* focus(Harness& h) { return h.engine().system<UiSystem>()->focus(); }
    // Tab until the widget of that name has the focus.
    void focusOn(Harness& h, const std::string& name) {
        for (int i = 0; i < 60 && !(focus(h) && focus(h)->gameObject().name() == name); ++i) pressKey(h, SDLK_TAB);
        ASSERT_NE(focus(h), nullptr) << name;
        ASSERT_EQ(focus(h)->gameObject().name(), name);
    }
    // Tab until the focus comes round again; every widget it stood on, by path.
    std::set<std::string> walk(Harness& h) {
        std::set<std::string> seen;
        pressKey(h, SDLK_TAB);
        for (int i = 0; i < 80 && focus(h); ++i) {
            if (!seen.insert(pathOf(focus(h)->gameObject())).second) break;
            pressKey(h, SDLK_TAB);
        }
        return seen;
    }
    static std::string pathOf(const GameObject& o) {
        return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
    }
    // What a finger could press under `root`: active, interactable, its own graphic takes touches.
    static std::set<std::string> pressable(GameObject& root) {
        std::vector<Selectable*> all;
        root.getComponentsInChildren<Selectable>(all);
        std::set<std::string> out;
        for (Selectable* s : all) {
            const Graphic* g = s->gameObject().getComponent<Graphic>();
            if (s->isInteractable() && g && g->raycastTarget) out.insert(pathOf(s->gameObject()));
        }
        return out;
    }
};

TEST_F(Focus, TabReachesEveryPressableWidgetOfTheTopmostWindowInEveryScene) {
    for (const SceneWindow& w : sceneWindows()) {
        SCOPED_TRACE(std::string(w.scene) + ": " + w.what);
        Harness h(gameAssets());
        GameObject& root = openSceneWindow(h, w);
        h.step(2);
        const std::set<std::string> expected = pressable(root);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(walk(h), expected);
    }
}

TEST_F(Focus, ReturnSpaceAndPadAPressTheFocusedWidgetAndTheArrowsGoTheirWay) {
    Harness h(gameAssets());
    h.loadString(rigLevel(20), "1");
    h.step(2);
    const std::string menu = "StandardLevel/Canvas/PauseMenu";
    pressKey(h, SDLK_ESCAPE);
    ASSERT_TRUE(h.obj(menu).activeSelf());
    // In the menu the arrows move the focus: the first one shows it, Down goes below.
    pressKey(h, SDLK_DOWN);
    ASSERT_NE(focus(h), nullptr);
    while (focus(h)->gameObject().name() != "Sensitivity") pressKey(h, SDLK_TAB);
    Slider& slider = *focus(h)->gameObject().getComponent<Slider>();
    const float before = slider.getValue();
    pressKey(h, SDLK_RIGHT);
    EXPECT_NEAR(slider.getValue(), before + 0.1f * (slider.maxValue - slider.minValue), 0.05f);
    pressKey(h, SDLK_DOWN);
    EXPECT_EQ(focus(h)->gameObject().name(), "ToggleFPS");
    Toggle& fps = *focus(h)->gameObject().getComponent<Toggle>();
    const bool was = fps.isOn;
    pressKey(h, SDLK_SPACE);
    EXPECT_NE(fps.isOn, was) << "Space pressed the toggle";
    padButton(SDL_CONTROLLER_BUTTON_A);
    frame(h, 3);
    EXPECT_EQ(fps.isOn, was) << "the pad's A pressed it again";
    // To Resume and press it: the changes ask first.
    while (focus(h)->gameObject().name() != "ResumeButton") pressKey(h, SDLK_TAB);
    pressKey(h, SDLK_RETURN);
    EXPECT_TRUE(h.obj(menu + "/SaveChanges").activeSelf());
    EXPECT_EQ(h.engine().input().touchCount(), 0);
}

TEST_F(Focus, InPlayTheArrowsAimAndTheShouldersReachTheBonusButtons) {
    Harness h(gameAssets());
    h.loadString(rigLevel(20), "1");
    h.step(2);
    key(SDLK_LEFT, true);
    frame(h, 3);
    key(SDLK_LEFT, false);
    frame(h);
    EXPECT_EQ(focus(h), nullptr) << "the arrows aimed";
    const int stock = h.prefs().getInt("ButtonFrequencyBalls");
    ASSERT_GT(stock, 0);
    padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    frame(h, 2);
    for (int i = 0; i < 20 && focus(h)->gameObject().name() != "ButtonFrequencyBalls"; ++i) {
        padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        frame(h, 2);
    }
    ASSERT_EQ(focus(h)->gameObject().name(), "ButtonFrequencyBalls");
    padButton(SDL_CONTROLLER_BUTTON_A);
    frame(h, 3);
    EXPECT_EQ(h.prefs().getInt("ButtonFrequencyBalls"), stock - 1) << "A pressed the bonus button";
}

// Levels scrolled out of view are reached by keys too: an arrow with nothing more that way
// scrolls the list a row, and the next goes on into it.
TEST_F(Focus, TheArrowsScrollTheLevelListToLevelsOutOfView) {
    Harness h(gameAssets());
    h.prefs().setInt("CountLevelsUnlock", 40);
    h.load("StandartLevels");
    h.step(2);
    const std::set<std::string> inView = walk(h);
    ASSERT_TRUE(inView.count("Canvas/LevelsView/List/40")) << "the newest level waits in view";
    while (focus(h)->gameObject().name() != "40") pressKey(h, SDLK_TAB);
    std::set<std::string> reached;
    for (int i = 0; i < 120; ++i) {
        pressKey(h, SDLK_UP, 4);
        if (Selectable* f = focus(h)) reached.insert(pathOf(f->gameObject()));
    }
    EXPECT_TRUE(reached.count("Canvas/LevelsView/List/1")) << "level 1, out of view at first, was reached";
    EXPECT_FALSE(inView.count("Canvas/LevelsView/List/1"));
    EXPECT_EQ(h.engine().sceneName(), "StandartLevels") << "scrolling pressed nothing";
}

// Keys only, not a single pointer event: from the main menu to level 1, won, then the level
// menu's market, where a unit is bought.
TEST_F(Focus, KeysAloneReachLevelOneWinItAndBuyInTheMarket) {
    Harness h(gameAssets());
    h.load("MainMenu");
    h.step(2);
    focusOn(h, "PlayButton");
    pressKey(h, SDLK_RETURN, 3);
    ASSERT_EQ(h.engine().sceneName(), "StandartLevels");
    focusOn(h, "1");
    pressKey(h, SDLK_RETURN, 3);
    ASSERT_EQ(h.engine().sceneName(), "1");
    // The stream wins the first level where the cannon stands; the choose-a-cannon window, when
    // the session opens it, is closed by a key too.
    GameObject* win = nullptr;
    for (int i = 0; i < 6000 && !(win && win->activeInHierarchy()); ++i) {
        win = ButtonsControl::WinButtons.get().get();
        frame(h);
        if (GameObject* choose = h.engine().find("ChooseCannon"); choose && choose->child(0)->activeInHierarchy())
            pressKey(h, SDLK_ESCAPE);
    }
    ASSERT_TRUE(win && win->activeInHierarchy()) << "level 1 was not won";
    focusOn(h, "MenuButton");
    pressKey(h, SDLK_RETURN, 3);
    ASSERT_EQ(h.engine().sceneName(), "StandartLevels");
    const int coins = h.prefs().getInt("CointsPrefs");
    focusOn(h, "MarketButton");
    pressKey(h, SDLK_RETURN);
    focusOn(h, "BuyButton");
    const std::string row = focus(h)->gameObject().parent()->name();
    const int stock = h.prefs().getInt(row);
    pressKey(h, SDLK_RETURN);
    EXPECT_EQ(h.prefs().getInt(row), stock + 1) << row;
    EXPECT_LT(h.prefs().getInt("CointsPrefs"), coins);
}

// The photo levels are reached and played with keys alone too: the picture question and the
// choose-a-cannon window that a first visit opens are closed by a key, and the arrow keys sweep the
// stream across the wall.
TEST_F(Focus, KeysAloneReachTheFirstPhotoLevelAndWinIt) {
    Harness h(gameAssets());
    h.load("MainMenu");
    h.step(2);
    focusOn(h, "PhotoButton");
    pressKey(h, SDLK_RETURN, 3);
    ASSERT_EQ(h.engine().sceneName(), "MenuPhotoLevels");
    focusOn(h, "1_Photo");
    pressKey(h, SDLK_RETURN, 3);
    ASSERT_EQ(h.engine().sceneName(), "1_Photo");
    GameObject* win = nullptr;
    bool asked = false;
    SDL_Keycode held = SDLK_UNKNOWN;
    for (int i = 0; i < 6000 && !(win && win->activeInHierarchy()); ++i) {
        // Left for a while, then right twice as long, and so on: the stream crosses the wall.
        const SDL_Keycode want = i < 40 ? SDLK_LEFT : ((i - 40) / 80 % 2 == 0 ? SDLK_RIGHT : SDLK_LEFT);
        if (want != held) {
            if (held != SDLK_UNKNOWN) key(held, false);
            held = want;
            key(held, true);
        }
        win = ButtonsControl::WinButtons.get().get();
        frame(h);
        GameObject* choose = h.engine().find("ChooseCannon");
        const bool choosing = choose && choose->child(0)->activeInHierarchy();
        GameObject* question = h.engine().find("AskChangePhoto");
        if (choosing) {
            pressKey(h, SDLK_ESCAPE);
        } else if (question && question->activeInHierarchy()) {
            asked = true;
            pressKey(h, SDLK_ESCAPE);
        }
    }
    if (held != SDLK_UNKNOWN) key(held, false);
    EXPECT_TRUE(asked) << "a first visit asks about the picture";
    ASSERT_TRUE(win && win->activeInHierarchy())
        << "photo level 1 was not won; time scale " << h.engine().time().timeScale;
    EXPECT_EQ(h.engine().time().timeScale, 1.0f);
}

}  // namespace
}  // namespace cc::test
