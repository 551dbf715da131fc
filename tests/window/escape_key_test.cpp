// Escape and the pad's back and B from SDL events in an offscreen window, as the windowed run
// feeds them: in a level they pause and resume, in a panel they close that panel, in the main
// menu they keep the quit question, and with nothing to close they go back a scene.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/toggle.h"
#include "presentation/audio_control.h"
#include "presentation/canvas_control.h"
#include "presentation/pause_menu.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"
#include "support/window_input_fixture.h"

namespace cc::test {
namespace {

constexpr const char* kCanvas = "StandardLevel/Canvas";

class EscapeKey : public WindowInputTest {
public:
    // Each TEST_F builds its own fixture and so its own Harness. Loops inside one test share it
    // and call loadLevel again to start over.
    Harness h{gameAssets()};
    void loadLevel() {
        // The second argument becomes the scene's name, so a sceneName of "1" later means that the
        // level was not left.
        h.loadString(rigLevel(20), "1");
        h.step();
    }
    void escape() { pressKey(h, SDLK_ESCAPE); }
    // Read from the static on every call rather than kept, because loadLevel replaces the scene in
    // the middle of a test.
    GameObject& menu() { return *CanvasControl::trPause.get(); }
    GameObject& canvasChild(const std::string& path) { return h.obj(std::string(kCanvas) + "/" + path); }
    float timeScale() { return h.engine().time().timeScale; }
};

TEST_F(EscapeKey, InALevelEscapeAndThePadsBackAndBPauseAndResume) {
    // Each entry is a complete press, frames included, so the loop can call it twice: once to
    // pause and once to resume. The pad entries run three frames themselves, while pressKey is
    // handed the harness for that.
    const std::pair<const char*, std::function<void(EscapeKey&)>> ways[] = {
        {"Escape", [](EscapeKey& t) { t.escape(); }},
        {"pad B", [](EscapeKey& t) { t.padButton(SDL_CONTROLLER_BUTTON_B); t.frame(t.h, 3); }},
        {"pad back", [](EscapeKey& t) { t.padButton(SDL_CONTROLLER_BUTTON_BACK); t.frame(t.h, 3); }},
    };
    for (const auto& [what, press] : ways) {
        loadLevel();
        press(*this);
        ASSERT_EQ(h.engine().sceneName(), "1") << what << " left the level";
        EXPECT_TRUE(menu().activeSelf()) << what;
        // The flag reads the other way round from its name: false while the game stands still,
        // true while it runs, in step with a time scale of 0 and 1.
        EXPECT_FALSE(GameSettings_Control::pause) << what;
        EXPECT_EQ(timeScale(), 0.0f) << what;
        press(*this);
        EXPECT_FALSE(menu().activeSelf()) << what << " again resumes";
        EXPECT_TRUE(GameSettings_Control::pause) << what;
        EXPECT_EQ(timeScale(), 1.0f) << what;
        EXPECT_EQ(h.engine().input().touchCount(), 0) << what;
    }
}

TEST_F(EscapeKey, WithASettingChangedEscapeAsksAndEscapeAgainPutsTheStoredOneBack) {
    loadLevel();
    // Stored before the menu opens, so the tap below differs from a known value, and that value is
    // what the last check expects back.
    h.prefs().setInt("Sounds_Bool", 1);
    escape();
    h.tap(std::string(kCanvas) + "/PauseMenu/ToggleSounds");
    // Proves that the tap switched the sound off. Without a change, the next Escape would simply
    // resume and no question would appear.
    ASSERT_FALSE(AudioControl::trEnableSounds.get()->activeSelf());
    escape();
    GameObject& ask = canvasChild("PauseMenu/SaveChanges");
    EXPECT_TRUE(ask.activeSelf()) << "Escape asks before throwing the change away";
    EXPECT_TRUE(menu().activeSelf());
    // With the question open, this press gives the change up, closes the menu and resumes, all at
    // once.
    escape();
    EXPECT_FALSE(menu().activeSelf());
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(AudioControl::trEnableSounds.get()->activeSelf()) << "the stored sound setting is back";
    EXPECT_EQ(h.engine().sceneName(), "1");
}

TEST_F(EscapeKey, LeavingTheLevelIsThePauseMenusOwnButton) {
    loadLevel();
    escape();
    h.tap(std::string(kCanvas) + "/PauseMenu/LeaveButton");
    h.step(2);
    EXPECT_EQ(h.engine().sceneName(), "StandartLevels");
    // Escape had set the time scale to 0 and the flag to false. Neither is an object of the level,
    // one being the engine's and the other a static, so leaving has to put both back.
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(GameSettings_Control::pause);
}

TEST_F(EscapeKey, InALevelEscapeClosesTheOpenPanelAndNotTheGame) {
    // The holder and the panel's child index in it.
    const std::pair<const char*, size_t> panels[] = {{"PurchaseBonusParentInGame", 5}, {"ChooseCannon", 0}};
    for (const auto& [panel, index] : panels) {
        loadLevel();
        GameObject& window = *canvasChild(panel).child(index);
        // Index 5 stands for the market panel, which is opened by its own button; the other panel
        // is activated directly.
        if (index == 5)
            h.tap(std::string(kCanvas) + "/ButtonsPanel/InGameButtons/MarketButton");
        else
            window.setActive(true);  // the level opens it at a session's first level
        h.step();
        // activeInHierarchy also needs every parent active, so the panel is known to be showing
        // before Escape has to close it.
        ASSERT_TRUE(window.activeInHierarchy()) << panel;
        escape();
        EXPECT_FALSE(window.activeInHierarchy()) << panel;
        // One press may close one thing only. Had it gone on to the pause menu as well, the menu
        // would be open and the time scale 0.
        EXPECT_FALSE(menu().activeSelf()) << panel << ": the pause menu stayed shut";
        EXPECT_EQ(h.engine().sceneName(), "1") << panel;
        EXPECT_EQ(timeScale(), 1.0f) << panel;
    }
}

TEST_F(EscapeKey, TheMainMenuKeepsItsQuitQuestionAndEscapeClosesItsSettingsFirst) {
    h.load("MainMenu");
    h.step();
    GameObject& question = *h.obj("Canvas/ExitHolder").child(0);
    escape();
    EXPECT_TRUE(question.activeSelf());
    escape();
    EXPECT_FALSE(question.activeSelf());

    h.tap(std::string("Canvas/SettingsButton"));
    h.tap(std::string("Canvas/Settings/Panel/ResetButton"));
    GameObject& settings = h.obj("Canvas/Settings");
    GameObject& confirm = *h.obj("Canvas/Settings/Panel").findChild("ConfirmReset");
    ASSERT_TRUE(confirm.activeSelf());
    // The panels close in the reverse order of opening: the confirmation, then the settings. The
    // question staying shut shows that the second press did not also count as one on the bare
    // menu.
    escape();
    EXPECT_FALSE(confirm.activeSelf()) << "the innermost panel closes first";
    EXPECT_TRUE(settings.activeSelf());
    escape();
    EXPECT_FALSE(settings.activeSelf());
    EXPECT_FALSE(question.activeSelf());
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
}

TEST_F(EscapeKey, TheLevelMenuClosesItsMarketAndThenGoesBackToTheMainMenu) {
    h.load("StandartLevels");
    h.step();
    h.tap(std::string("Canvas/MarketButton"));
    GameObject& market = h.obj("Canvas/BonusMarket/MarketWindow");
    ASSERT_TRUE(market.activeSelf());
    escape();
    EXPECT_FALSE(market.activeSelf());
    EXPECT_EQ(h.engine().sceneName(), "StandartLevels");
    // The same key in the same scene, but with the market shut it now goes back. The market
    // reference belongs to the scene being left, so it is not read after this.
    escape();
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
}

}  // namespace
}  // namespace cc::test
