/*
 * Follows the player between scenes and checks what each scene does on the way: level menus that
 * unlock and shift their buttons, buttons that load scenes by name or build order, the back key,
 * the play-time total and the countdown. A component's call asks for a scene, and the test steps
 * the harness to let the load happen before it looks at the scene name. Progress passes from scene
 * to scene through the preference store or static members. Where a scene cannot be loaded, the
 * tests expect a log line and the same scene still running.
 */
#include <gtest/gtest.h>

#include "core/game_timer.h"
#include "core/load_scene.h"
#include "core/levels_manager.h"
#include "core/scenes_controls.h"
#include "core/stage_info.h"
#include "core/progress_fixture.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "prefs/prefs_test_support.h"
#include "support/harness.h"

using namespace cc;
using cc::test::activeChildren;
using cc::test::Harness;
using cc::test::LogCapture;
using cc::test::progressAssets;

namespace {

// Every child must carry a Button, as the pointer is used without a check.
std::vector<bool> interactableButtons(GameObject& levels) {
    std::vector<bool> out;
    for (size_t i = 0; i < levels.childCount(); ++i)
        out.push_back(levels.child(i)->getComponent<Button>()->interactable);
    return out;
}

// A photo level menu of `buttons` locked buttons with labels.
std::string photoMenu(int buttons) {
    // Buttons start locked, so an open one was opened by the menu. The list starts at a height of
    // 10, which the tests add to the expected shift.
    std::string children;
    for (int i = 0; i < buttons; ++i) {
        if (i) children += ",";
        children += R"({"name": "b", "components": [{"type": "Button", "interactable": false}],
                        "children": [{"name": "Label", "components": [{"type": "Text"}]}]})";
    }
    return R"({"objects": [{"name": "Levels", "position": [0, 10, 0],
               "components": [{"type": "LevelsManager_PhotoLevels"}], "children": [)" + children + "]}]}";
}

}  // namespace

TEST(LevelMenu, AFreshInstallUnlocksOnlyLevelOneAndShiftsTheListOnce) {
    Harness h(progressAssets());
    h.load("StandartLevels");
    GameObject& levels = h.obj("Levels");
    EXPECT_TRUE(h.prefs().hasKey("CountLevelsUnlock"));
    EXPECT_EQ(h.prefs().getInt("CountLevelsUnlock"), 1);
    EXPECT_EQ(LevelsManager::countUnlockedLevel, 1);
    EXPECT_EQ(interactableButtons(levels), (std::vector<bool>{true, false, false, false, false}));
    // The list moves 35 for each unlocked button, from 100 in the scene file. No step has run yet,
    // so the menu does all this during the load.
    EXPECT_FLOAT_EQ(levels.transform().position().y, 100.0f + 35.0f);
    for (size_t i = 0; i < levels.childCount(); ++i) {
        GameObject* b = levels.child(i);
        // The name counts from 1 and is more than a label: the button's click loads the scene of
        // that name.
        EXPECT_EQ(b->name(), std::to_string(i + 1));
        EXPECT_EQ(b->child(0)->getComponent<Text>()->getText(), std::to_string(i + 1));
    }
}

TEST(LevelMenu, StoredUnlockCountOpensThatManyButtonsAndShiftsPerButton) {
    struct Case {
        int stored;
        std::vector<bool> open;
        float shift;
    };
    // The shift is 35 times the buttons opened: 2 give 70 and 4 give 140. A stored 9 opens only
    // the 5 that exist, so it gives 175 and not 315.
    for (const Case& c : {Case{2, {true, true, false, false, false}, 70.0f},
                          Case{4, {true, true, true, true, false}, 140.0f},
                          // More unlocked than buttons: every button, one shift each.
                          Case{9, {true, true, true, true, true}, 175.0f}}) {
        SCOPED_TRACE(c.stored);
        Harness h(progressAssets());
        h.prefs().setInt("CountLevelsUnlock", c.stored);
        h.load("StandartLevels");
        GameObject& levels = h.obj("Levels");
        EXPECT_EQ(LevelsManager::countUnlockedLevel, c.stored);
        EXPECT_EQ(interactableButtons(levels), c.open);
        EXPECT_FLOAT_EQ(levels.transform().position().y, 100.0f + c.shift);
        // The stored count is not cut down to the number of buttons: 9 stays 9.
        EXPECT_EQ(h.prefs().getInt("CountLevelsUnlock"), c.stored);
    }
}

TEST(LevelMenu, AfterTheProgressIsErasedTheMenuLocksAgainWithinTheSameRun) {
    Harness h(progressAssets());
    h.prefs().setInt("CountLevelsUnlock", 4);
    h.load("StandartLevels");
    h.step();
    // The static count is now 4 and outlives the scene. The menu must take it from the store
    // again, or it would still show four open levels after the reset.
    ASSERT_EQ(LevelsManager::countUnlockedLevel, 4);
    h.load("MainMenu");
    h.step();
    h.tap(std::string("Menu/Reset"));
    h.load("StandartLevels");
    EXPECT_EQ(h.prefs().getInt("CountLevelsUnlock"), 1);
    EXPECT_EQ(LevelsManager::countUnlockedLevel, 1);
    EXPECT_EQ(interactableButtons(h.obj("Levels")), (std::vector<bool>{true, false, false, false, false}));
}

TEST(LevelMenu, PhotoMenuNamesButtonsWithSuffixLabelsThemWithTheNumberAndShiftsThirty) {
    Harness h(progressAssets());
    h.prefs().setInt("CountLevelsUnlock_PhotoLevels", 2);
    h.loadString(photoMenu(3), "MenuPhotoLevels");
    GameObject& levels = h.obj("Levels");
    EXPECT_EQ(LevelsManager_PhotoLevels::countUnlockedLevel, 2);
    EXPECT_EQ(LevelsManager::countUnlockedLevel, 1);  // the standard menu's count is its own
    EXPECT_EQ(interactableButtons(levels), (std::vector<bool>{true, true, false}));
    // This menu shifts 30 for each unlocked button, so 2 give 60.
    EXPECT_FLOAT_EQ(levels.transform().position().y, 10.0f + 60.0f);
    // The suffix belongs to the name only, which must match a scene such as "3_Photo"; the label
    // shows the bare number.
    EXPECT_EQ(levels.child(2)->name(), "3_Photo");
    EXPECT_EQ(levels.child(2)->child(0)->getComponent<Text>()->getText(), "3");
    // A fresh standard menu writes this key, so its absence shows that the photo menu keeps to its
    // own.
    EXPECT_FALSE(h.prefs().hasKey("CountLevelsUnlock"));
}

TEST(LevelMenu, FreshPhotoMenuWritesItsOwnUnlockKey) {
    Harness h(progressAssets());
    h.loadString(photoMenu(2), "MenuPhotoLevels");
    EXPECT_EQ(h.prefs().getInt("CountLevelsUnlock_PhotoLevels"), 1);
    // One unlocked level gives 10 + 30 = 40.
    EXPECT_FLOAT_EQ(h.obj("Levels").transform().position().y, 40.0f);
}

TEST(SceneFlow, ALevelButtonLoadsTheSceneNamedLikeItAtTheEndOfTheFrameOfTheClick) {
    Harness h(progressAssets());
    // The target "." is the button's own object, so the click reaches the ScenesControls beside
    // it, and the object's name "2" decides the scene.
    h.loadString(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "2", "components": [{"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Image"},
        {"type": "ScenesControls"}, {"type": "Button", "onClick": [
          {"target": ".", "component": "ScenesControls", "op": "ButtonLevelString", "arg": ""}]}]}]}]})",
                 "StandartLevels");
    h.step();
    // The finger comes up in the tap's last frame: that frame ends with the load.
    h.tap(std::string("Canvas/2"));
    EXPECT_EQ(h.engine().sceneName(), "2");
}

TEST(SceneFlow, NextLevelRestartAndMenuFollowTheBuildList) {
    Harness h(progressAssets());
    h.load("1");
    h.step();
    // Looks the component up on each call, because every load destroys the old one and a kept
    // pointer would dangle.
    auto controls = [&] { return h.obj("Level").getComponent<ScenesControls>(); };
    controls()->NextLevel(0);
    h.step();
    EXPECT_EQ(h.engine().sceneName(), "2");

    GameObject* before = &h.obj("Level");
    controls()->Scenes(0);
    h.step();
    EXPECT_EQ(h.engine().sceneName(), "2");
    EXPECT_NE(&h.obj("Level"), before) << "the restart builds the scene afresh";

    controls()->LoadSceneMenu();
    h.step();
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
}

TEST(SceneFlow, NextLevelOnTheLastSceneLogsOneLineAndStays) {
    Harness h(progressAssets());
    h.load("3");
    h.step();
    GameObject* level = &h.obj("Level");
    // Capturing starts after the scene is up, so the counts cover only what NextLevel causes.
    LogCapture log;
    level->getComponent<ScenesControls>()->NextLevel(4);
    // Several frames give a late load or a repeated log line time to show.
    h.step(3);
    EXPECT_EQ(h.engine().sceneName(), "3");
    EXPECT_EQ(&h.obj("Level"), level) << "the scene was not reloaded";
    EXPECT_EQ(log.count("no next level"), 1u) << log.text();
    EXPECT_EQ(log.count("Scene: "), 0u) << "the engine was never asked for a missing index: " << log.text();
}

TEST(SceneFlow, NamesOfMissingScenesAreLoggedAndThePlayerStays) {
    Harness h(progressAssets());
    h.load("StandartLevels");
    h.step();
    GameObject& levels = h.obj("Levels");
    GameObject* button = levels.child(0);
    button->setName("7");  // a button whose level was never built
    LogCapture log;
    // The argument plays no part: the log must name "7", the object's name.
    button->getComponent<ScenesControls>()->ButtonLevelString("ignored");
    h.step();
    EXPECT_EQ(h.engine().sceneName(), "StandartLevels");
    EXPECT_TRUE(log.contains("\"7\"")) << log.text();

    button->getComponent<ScenesControls>()->SceneNameString("NoSuchMenu");
    h.step();
    EXPECT_EQ(h.engine().sceneName(), "StandartLevels");
    // The same address shows that the menu was neither left nor rebuilt.
    EXPECT_EQ(&h.obj("Levels"), &levels);
    EXPECT_TRUE(log.contains("NoSuchMenu")) << log.text();
}

TEST(SceneFlow, LoadSceneLoadsTheSceneNamedInTheDataOrLogsAMissingOne) {
    for (const char* target : {"StandartLevels", "Missing"}) {
        SCOPED_TRACE(target);
        Harness h(progressAssets());
        h.loadString(R"({"objects": [{"name": "go", "components": [{"type": "LoadScene", "sceneName": ")" +
                         std::string(target) + R"("}]}]})",
                     "1");
        h.step();
        LogCapture log;
        h.obj("go").getComponent<LoadScene>()->Load();
        h.step();
        const bool exists = std::string(target) == "StandartLevels";
        EXPECT_EQ(h.engine().sceneName(), exists ? "StandartLevels" : "1");
        EXPECT_EQ(log.contains("Missing"), !exists) << log.text();
    }
}

// A scene loaded from text under an unlisted name has no place in the build list, so a restart has
// nothing to load and must only log.
TEST(SceneFlow, AStringSceneOutsideTheBuildListIsNotRestarted) {
    Harness h(progressAssets());
    h.loadString(R"({"objects": [{"name": "x", "components": [{"type": "ScenesControls"}]}]})", "Sandbox");
    h.step();
    LogCapture log;
    h.obj("x").getComponent<ScenesControls>()->Scenes(0);
    h.step();
    EXPECT_EQ(h.engine().sceneName(), "Sandbox");
    EXPECT_TRUE(log.contains("not in the build list")) << log.text();
}

TEST(SceneFlow, MenuButtonBindingsReachTheLevelMenu) {
    Harness h(progressAssets());
    h.load("MainMenu");
    h.step();
    h.tap(std::string("Menu/Play"));
    h.step();
    EXPECT_EQ(h.engine().sceneName(), "StandartLevels");
}

TEST(PlayingTime, GrowsOnePerRealSecondFromTheStoredTotalAlsoWhilePaused) {
    Harness h(progressAssets());
    h.prefs().setFloat("TotalPlayingTime_Minutes", 40.0f);
    h.load("1");
    h.engine().setTimeScale(0.0f);  // real time: a paused game still counts
    h.stepSeconds(0.5);
    // The first second is not over yet, so nothing has been added.
    EXPECT_FLOAT_EQ(h.prefs().getFloat("TotalPlayingTime_Minutes"), 40.0f);
    h.stepSeconds(3.0);
    // After 3.5 seconds in all, three whole seconds are counted: 40 + 3 = 43. The total grows by
    // one a second, whatever the key's name says.
    EXPECT_FLOAT_EQ(h.prefs().getFloat("TotalPlayingTime_Minutes"), 43.0f);
    EXPECT_FLOAT_EQ(h.obj("Level").getComponent<ScenesControls>()->TotalPlayingTime_ForAllSessions, 43.0f);
}

TEST(PlayingTime, SeveralCopiesInOneSceneWriteTheSameNumbersAndAnExtraRoutineCountsTwice) {
    Harness h(progressAssets());
    h.prefs().setFloat("TotalPlayingTime_Minutes", 10.0f);
    h.load("StandartLevels");  // five level buttons, each with its own copy
    // The extra 0.05 puts the check clearly past the second tick, so rounding of frame times
    // cannot decide the result.
    h.stepSeconds(2.05);
    // Each of the five copies starts from 10 and writes its own 11 and then 12, so the writes
    // agree and do not add up to 20.
    EXPECT_FLOAT_EQ(h.prefs().getFloat("TotalPlayingTime_Minutes"), 12.0f);
    auto* first = h.obj("Levels").child(0)->getComponent<ScenesControls>();
    first->RestartTotalPlayingTimeCoroutine();
    h.stepSeconds(1.0);
    // The added routine runs beside the first one on the same member, so one second adds two: 12 +
    // 2 = 14.
    EXPECT_FLOAT_EQ(first->TotalPlayingTime_ForAllSessions, 14.0f);
}

TEST(PlayingTime, ContinuesAcrossSceneLoadsFromTheStore) {
    Harness h(progressAssets());
    h.load("1");
    h.stepSeconds(2.05);
    h.obj("Level").getComponent<ScenesControls>()->NextLevel(0);
    h.step();
    ASSERT_EQ(h.engine().sceneName(), "2");
    h.stepSeconds(1.0);
    // The first scene stored 2, and the new scene's copy reads that and adds 1. A copy that
    // started from zero would leave 1 here.
    EXPECT_FLOAT_EQ(h.prefs().getFloat("TotalPlayingTime_Minutes"), 3.0f);
}

TEST(StageLabel, CutsTheSuffixFromTheSceneNameOrKeepsTheSceneTextWhenTooShort) {
    struct Case {
        const char* scene;
        int cut;
        const char* label;
    };
    // The cut is a number of characters taken off the end: "12_Photo" less 6 leaves "12". "_Photo"
    // less 6 leaves nothing, which is still a valid label, while "Photo" has only 5 characters and
    // so the text stays as made.
    for (const Case& c : {Case{"12_Photo", 6, "stage - 12"}, Case{"3", 0, "stage - 3"},
                          Case{"_Photo", 6, "stage - "}, Case{"Photo", 6, "as made"}}) {
        SCOPED_TRACE(c.scene);
        Harness h(progressAssets());
        h.loadString(R"({"objects": [{"name": "s", "components": [{"type": "Text", "text": "as made"},
                       {"type": "StageInfo", "IntLength": )" + std::to_string(c.cut) + "}]}]}",
                     c.scene);
        h.step();
        EXPECT_EQ(h.obj("s").getComponent<Text>()->getText(), c.label);
        // SceneName keeps the full name, even where the label was cut or left alone.
        EXPECT_EQ(h.obj("s").getComponent<StageInfo>()->SceneName, c.scene);
    }
}

TEST(BackKey, LeavesForTheSceneNamedInTheData) {
    Harness h(progressAssets());
    h.load("StandartLevels");
    h.step();
    h.pressBack();
    h.step();
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
}

TEST(BackKey, AMissingBackSceneIsLoggedAndTheMenuStays) {
    Harness h(progressAssets());
    h.loadString(R"({"objects": [{"name": "b", "components": [
                   {"type": "SensorStandartBackButton", "BackButtonEvent": "Nowhere"}]}]})",
                 "StandartLevels");
    h.step();
    LogCapture log;
    h.pressBack();
    h.step(2);
    EXPECT_EQ(h.engine().sceneName(), "StandartLevels");
    EXPECT_TRUE(log.contains("Nowhere")) << log.text();
}

TEST(ExitQuestion, TheBackKeyTogglesItOnEachPressAndItsButtonsQuitOrClose) {
    Harness h(progressAssets());
    h.load("MainMenu");
    h.step();
    // The question is a hidden child of "Exit", and this pointer stays good through the test
    // because no scene is loaded in between.
    GameObject* question = h.obj("Exit").child(0);
    ASSERT_FALSE(question->activeSelf());
    h.pressBack();
    h.step();
    EXPECT_TRUE(question->activeSelf());
    // The press counts for one frame only, so further frames must not toggle the question back.
    h.step(5);
    EXPECT_TRUE(question->activeSelf()) << "one press toggles once";
    h.pressBack();
    h.step();
    EXPECT_FALSE(question->activeSelf());

    h.pressBack();
    h.step();
    ASSERT_TRUE(question->activeSelf());
    // The tap must close the question without asking the engine to quit, which is checked before
    // the other button is tried.
    h.tap(std::string("Exit/Question/StayButton"));
    EXPECT_FALSE(question->activeSelf());
    EXPECT_FALSE(h.engine().quitRequested());

    h.pressBack();
    h.step();
    h.tap(std::string("Exit/Question/QuitButton"));
    EXPECT_TRUE(h.engine().quitRequested());
}

TEST(CountDown, TicksPerScaledSecondWrapsSecondsAndRunsBelowZeroMinutes) {
    Harness h(progressAssets());
    h.load("MainMenu");
    h.stepSeconds(3.05);
    // The clock starts at 59 minutes and 59 seconds, so three ticks leave 56.
    EXPECT_EQ(GameTimer::seconds, 56);
    EXPECT_EQ(GameTimer::minutes, 59);
    h.engine().setTimeScale(0.0f);
    h.stepSeconds(5.0);
    EXPECT_EQ(GameTimer::seconds, 56) << "scaled time: the clock stops while the game is paused";
    h.engine().setTimeScale(1.0f);
    // With both at zero, the next tick wraps the seconds to 59 and takes one from the minutes.
    // Nothing stops the clock at zero, so the minutes become -1.
    GameTimer::seconds = 0;
    GameTimer::minutes = 0;
    h.stepSeconds(1.0);
    EXPECT_EQ(GameTimer::seconds, 59);
    EXPECT_EQ(GameTimer::minutes, -1);
}

TEST(CountDown, CarriesOnAcrossScenesWithATimer) {
    Harness h(progressAssets());
    h.load("MainMenu");
    h.stepSeconds(2.05);
    h.load("MainMenu");
    h.stepSeconds(2.05);
    // Two ticks in each scene give 59 - 4 = 55. If the second load had set the clock back, this
    // would read 57.
    EXPECT_EQ(GameTimer::seconds, 55);
}
