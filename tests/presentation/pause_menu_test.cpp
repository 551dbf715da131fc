// The pause menu on the real level rig: opening, leaving with and without
// changes, what is stored and what is put back, the mirror warning, and the
// averaging frame counter.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "photo/photo_update_control.h"
#include "platform/core/engine.h"
#include "platform/core/scene_library.h"
#include "platform/device/device_info.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "presentation/audio_control.h"
#include "presentation/canvas_control.h"
#include "presentation/pause_menu.h"
#include "shooting/level_fixture.h"
#include "shooting/pool_balls.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// The helpers below tap by path from here, so they work only while the menu object keeps this
// name. PauseMenuKinds renames the menu and builds its own paths instead.
constexpr const char* kMenu = "StandardLevel/Canvas/PauseMenu";

// Each test gets a new fixture and so a new Harness with its own preferences; tests that loop over
// cases reuse one and must clear it themselves. The accessors look their object up on every call,
// so after a second loadLevel they follow the new level, while a reference kept from before does
// not. The members are public because the captureless lambdas of a case table reach them through a
// PauseMenu&, which protected access would refuse.
class PauseMenu : public ::testing::Test {
public:
    Harness h{gameAssets()};

    // Enough boxes that the balls last well past the few seconds a test plays.
    void loadLevel() {
        h.loadString(rigLevel(20), "1");
        h.step();
    }
    GameObject& menu() { return *CanvasControl::trPause.get(); }
    // The index is the position in the menu's child list: 3 is the sensitivity slider, 4 to 6 the
    // frame counter, sound and mirror toggles, 8 the save window and 9 the mirror warning.
    // Reordering the children in the scene means changing these numbers too.
    GameObject& menuChild(size_t i) { return *menu().child(i); }
    GameObject& saveWindow() { return menuChild(8); }
    GameObject& mirrorWarning() { return menuChild(9); }
    Toggle& toggle(size_t i) { return *menuChild(i).getComponent<Toggle>(); }
    Toggle& fpsToggle() { return toggle(4); }
    Toggle& soundToggle() { return toggle(5); }
    Toggle& mirrorToggle() { return toggle(6); }
    Slider& slider() { return *menuChild(3).getComponent<Slider>(); }
    GameObject& soundHolder() { return *AudioControl::trEnableSounds.get(); }
    GameObject& frameCounter() { return *CanvasControl::trFPS.get(); }
    GameObject& floors() { return h.obj("StandardLevel/UpdateControlHolder/Floors"); }
    // Child 0 is the mirror floor and child 1 the plain one. Both checks ask for exactly one
    // active floor, so a state with both on or both off fails whichever is used.
    bool mirrorFloorShown() { return floors().child(0)->activeSelf() && !floors().child(1)->activeSelf(); }
    bool plainFloorShown() { return !floors().child(0)->activeSelf() && floors().child(1)->activeSelf(); }
    float timeScale() { return h.engine().time().timeScale; }
    bool canvasPanelHitTested() { return CanvasControl::GetImage.get()->raycastTarget; }
    bool buttonsBlocked() { return ButtonsControl::BlockButtonsImage.get()->activeSelf(); }

    void press(const std::string& path) { h.tap(path); }
    void openByButton() { press("StandardLevel/Canvas/ButtonsPanel/InGameButtons/PauseButton"); }
    void pressBack() { press(std::string(kMenu) + "/ResumeButton"); }
    void pressSave() { press(std::string(kMenu) + "/SaveChanges/Panel/SaveButton"); }
    void pressDiscard() { press(std::string(kMenu) + "/SaveChanges/Panel/DiscardButton"); }
    void confirmMirror() { press(std::string(kMenu) + "/MirrorWarning/Panel/MirrorConfirm"); }
    void cancelMirror() { press(std::string(kMenu) + "/MirrorWarning/Panel/MirrorCancel"); }
    void flipFps() { press(std::string(kMenu) + "/ToggleFPS"); }
    void flipSound() { press(std::string(kMenu) + "/ToggleSounds"); }
    void flipMirror() { press(std::string(kMenu) + "/ToggleMirror"); }
    // A finger on the slider at the place of `value`; returns the value it took.
    float slideTo(float value) {
        // Turns the value into a fraction of the slider's width and taps there at mid height. On a
        // range of 0 to 4, for example, 2.0 gives t = 0.5, the middle of the rectangle. The tap
        // may not land exactly on the value, so callers compare with a tolerance or use the
        // returned number. The range must not be empty, since t divides by it.
        Slider& s = slider();
        const UiRect& r = menuChild(3).getComponent<RectTransform>()->screenRect();
        const float t = (value - s.minValue) / (s.maxValue - s.minValue);
        h.tap(glm::vec2(r.min.x + t * (r.max.x - r.min.x), r.center().y));
        return s.getValue();
    }

    // The state of a running level, checked after every way out of the menu.
    // GameSettings_Control::pause reads the opposite of what its name suggests: it is true while
    // the level plays and false while the menu is up. The canvas panel takes hits again and the
    // image that blocks the buttons is gone.
    void expectInGame() {
        EXPECT_FALSE(menu().activeSelf());
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);
        EXPECT_TRUE(GameSettings_Control::pause);
        EXPECT_TRUE(canvasPanelHitTested());
        EXPECT_FALSE(buttonsBlocked());
    }
};

TEST_F(PauseMenu, OpeningStopsTheLevelAndBackWithoutChangesReturnsAtOnce) {
    // By the pause button, and by leaving the application once the level is armed.
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "pause button" : "application paused");
        loadLevel();
        EXPECT_TRUE(GameSettings_Control::pause);
        if (byButton) {
            openByButton();
            EXPECT_FALSE(canvasPanelHitTested());
        } else {
            // Leaving the application opens the menu only once the level is armed, so this path
            // lets it play for six seconds first. The button path needs no such wait.
            h.stepSeconds(6.0);
            h.appPause(true);
            h.step();
        }
        EXPECT_TRUE(menu().activeSelf());
        EXPECT_FALSE(GameSettings_Control::pause);
        EXPECT_FLOAT_EQ(timeScale(), 0.0f);
        EXPECT_TRUE(buttonsBlocked());
        EXPECT_FALSE(saveWindow().activeSelf());
        EXPECT_FALSE(mirrorWarning().activeSelf());

        pressBack();
        expectInGame();
        EXPECT_FALSE(saveWindow().activeSelf());
        // Nothing was changed, so leaving must not write the settings. The sensitivity key is no
        // use for this check, because the level start writes it by itself.
        EXPECT_FALSE(h.prefs().hasKey("FPS_Bool"));
        EXPECT_FALSE(h.prefs().hasKey("Sounds_Bool"));

        // A second opening works the same way.
        openByButton();
        EXPECT_TRUE(menu().activeSelf());
        EXPECT_FLOAT_EQ(timeScale(), 0.0f);
        pressBack();
        expectInGame();
    }
}

// Each case makes one change, yet all four settings are compared after saving, because saving
// writes the whole set and not just the changed one. The frame counter row, for example, expects 1
// for its own key and the untouched 0.98, 1 and 0 for the others.
TEST_F(PauseMenu, AnyChangeAsksToSaveAndSavingStoresTheFourSettings) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the running test
        // is handed in as the argument.
        void (*change)(PauseMenu&);
        float slider;
        int fps, sounds, mirror;
    };
    const Case cases[] = {
        {"slider", [](PauseMenu& t) { t.slideTo(2.0f); }, 2.0f, 0, 1, 0},
        {"frame counter", [](PauseMenu& t) { t.flipFps(); }, 0.98f, 1, 1, 0},
        {"sound", [](PauseMenu& t) { t.flipSound(); }, 0.98f, 0, 0, 0},
        {"mirror", [](PauseMenu& t) {
             t.flipMirror();
             t.confirmMirror();
         }, 0.98f, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one harness. Without this, the settings saved by the previous case would
        // be the next one's starting point, and its expected row, written as a change from the
        // defaults, would no longer fit.
        h.prefs().deleteAll();
        h.device().setSystemMemoryMb(1000);  // plain floor chosen at start
        loadLevel();
        openByButton();
        c.change(*this);
        pressBack();
        // The question comes up over the menu: the menu stays active and the level stays stopped
        // until one of the two buttons is pressed.
        EXPECT_TRUE(saveWindow().activeSelf());
        EXPECT_TRUE(menu().activeSelf());
        EXPECT_FLOAT_EQ(timeScale(), 0.0f);
        EXPECT_FALSE(GameSettings_Control::pause);

        pressSave();
        expectInGame();
        // The fallback of -1 is a value no case expects, so a key that was never written fails
        // here instead of passing as a default. The tolerance covers the slider case, where the
        // value comes from a finger position.
        EXPECT_NEAR(h.prefs().getFloat("SliderSensTouchValue", -1.0f), c.slider, 1e-3);
        EXPECT_EQ(h.prefs().getInt("FPS_Bool", -1), c.fps);
        EXPECT_EQ(h.prefs().getInt("Sounds_Bool", -1), c.sounds);
        EXPECT_EQ(h.prefs().getInt("MirrorReflections_Bool", -1), c.mirror);
    }
}

// What counts as a change is the difference from the state at opening, not whether a toggle was
// touched. After two flips the sound is back where it was, so the resume button leads straight
// into the game without the save window.
TEST_F(PauseMenu, SoundSwitchedOffAndOnAgainIsNoChange) {
    loadLevel();
    openByButton();
    flipSound();
    EXPECT_FALSE(soundHolder().activeSelf());  // acts at once
    flipSound();
    EXPECT_TRUE(soundHolder().activeSelf());
    pressBack();
    expectInGame();
}

// Discarding restores the sound from the stored key, and with no key there is nothing to restore
// from. So {-1, sound off} stays off after the discard although nothing is saved, while {1, sound
// off} comes back on. The two slider cases show that a discard for another reason leaves the sound
// as it was.
TEST_F(PauseMenu, DiscardingPutsBackTheSoundOnlyFromAStoredSetting) {
    struct Case {
        int stored;     // -1: no key
        bool soundOff;  // the change: sound switched off, or else the slider moved
        bool holderOn, toggleOn;
    };
    // A stored "off" already holds from the level's start, so there the slider is what changes.
    for (Case c : {Case{-1, true, false, false}, Case{-1, false, true, true}, Case{1, true, true, true},
                   Case{0, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.soundOff ? " sound off" : " slider moved"));
        h.prefs().deleteAll();
        if (c.stored >= 0) h.prefs().setInt("Sounds_Bool", c.stored);
        loadLevel();
        openByButton();
        // A missing key counts as sound on: -1 and 1 both give true here, and only a stored 0
        // gives false. The flip below relies on this, since it would switch the sound on if it
        // started off.
        ASSERT_EQ(soundToggle().getIsOn(), c.stored != 0);
        if (c.soundOff) flipSound();
        else slideTo(2.0f);
        pressBack();
        ASSERT_TRUE(saveWindow().activeSelf());
        pressDiscard();
        expectInGame();
        EXPECT_EQ(soundHolder().activeSelf(), c.holderOn);
        EXPECT_EQ(soundToggle().getIsOn(), c.toggleOn);
        EXPECT_EQ(h.prefs().hasKey("Sounds_Bool"), c.stored >= 0);  // discarding stores nothing
    }
}

TEST_F(PauseMenu, DiscardingPutsBackTheStoredSensitivityOrTheDefault) {
    struct Case {
        float stored;  // < 0: no key
        float expected;
    };
    for (Case c : {Case{-1.0f, 0.98f}, Case{1.5f, 1.5f}}) {
        SCOPED_TRACE(c.stored);
        h.prefs().deleteAll();
        loadLevel();
        // The cannon writes the default at level start; store the case's value after it.
        if (c.stored < 0) h.prefs().deleteKey("SliderSensTouchValue");
        else h.prefs().setFloat("SliderSensTouchValue", c.stored);
        openByButton();
        // 2.5 differs from both expected values, so the menu sees a change in each case, and the
        // final check can pass only if the discard moved the slider back.
        slideTo(2.5f);
        pressBack();
        ASSERT_TRUE(saveWindow().activeSelf());
        pressDiscard();
        expectInGame();
        // The slider is set from the stored number or the default here, not from a finger
        // position, so the comparison can be much tighter than after a slide.
        EXPECT_FLOAT_EQ(slider().getValue(), c.expected);
    }
}

TEST_F(PauseMenu, TheSensitivityShowsTheValueItStandsAt) {
    loadLevel();
    openByButton();
    const Text& shown = *menuChild(3).findChild("Value")->getComponent<Text>();
    EXPECT_EQ(shown.text, "0.98");
    slideTo(2.0f);
    h.step();
    // The text is compared with the value the slider really took, in the same two decimals,
    // because a tap aimed at 2.0 may land slightly beside it. The check against "0.98" is needed
    // as well: if the tap did nothing, both strings would still be 0.98 and the last comparison
    // would pass.
    char expected[16];
    std::snprintf(expected, sizeof expected, "%.2f", slider().getValue());
    EXPECT_NE(shown.text, "0.98");
    EXPECT_EQ(shown.text, expected);
}

TEST_F(PauseMenu, DiscardingPutsBackTheStoredFrameCounterAndMirrorFloor) {
    // Stored before the level loads, because the floor is chosen at level start. With the mirror
    // key present the test does not depend on the device's memory size, which other tests set to
    // get the plain floor.
    h.prefs().setInt("FPS_Bool", 0);
    h.prefs().setInt("MirrorReflections_Bool", 0);
    loadLevel();
    ASSERT_TRUE(plainFloorShown());
    openByButton();
    flipFps();
    EXPECT_TRUE(frameCounter().activeSelf());
    flipMirror();
    confirmMirror();
    EXPECT_TRUE(mirrorFloorShown());
    pressBack();
    pressDiscard();
    expectInGame();
    EXPECT_FALSE(frameCounter().activeSelf());
    EXPECT_FALSE(fpsToggle().getIsOn());
    EXPECT_TRUE(plainFloorShown());
    EXPECT_FALSE(mirrorToggle().getIsOn());
}

TEST_F(PauseMenu, MirrorToggleWarnsBeforeTurningMirrorsOnAndTurnsThemOffAtOnce) {
    h.device().setSystemMemoryMb(1000);
    loadLevel();
    ASSERT_TRUE(plainFloorShown());
    openByButton();

    // On: the warning first, the floor only once confirmed.
    flipMirror();
    EXPECT_TRUE(mirrorWarning().activeSelf());
    EXPECT_TRUE(plainFloorShown());
    confirmMirror();
    EXPECT_FALSE(mirrorWarning().activeSelf());
    EXPECT_TRUE(mirrorFloorShown());

    // Off: the plain floor at once, no warning.
    flipMirror();
    EXPECT_FALSE(mirrorWarning().activeSelf());
    EXPECT_TRUE(plainFloorShown());

    // Cancelled: the toggle goes back off and the floor stays plain.
    flipMirror();
    ASSERT_TRUE(mirrorWarning().activeSelf());
    cancelMirror();
    EXPECT_FALSE(mirrorWarning().activeSelf());
    EXPECT_FALSE(mirrorToggle().getIsOn());
    EXPECT_TRUE(plainFloorShown());
    pressBack();
    expectInGame();  // back where it opened: nothing to save
}

// Calls showMirrorFloor directly with different menu names. The first name switches only the photo
// floors, the second only the standard ones, and a name that is neither switches nothing.
TEST_F(PauseMenu, TheMenuNameChoosesWhichLevelsFloorsSwitch) {
    loadLevel();
    GameObject& standard = floors();
    // A photo level's holder beside the standard one: child 1 holds its floors.
    h.engine().scenes().addTemplate("photo_holder", R"({"object": {"name": "PhotoHolder", "children": [
      {"name": "UpdateControl"}, {"name": "Floors", "children": [{"name": "Mirror"}, {"name": "Plain"}]}]}})");
    GameObject* photo = h.engine().instantiate("photo_holder");
    ASSERT_NE(photo, nullptr);
    // The photo floors are found through this static, so it has to be set before the first call.
    SetActiveUpdateControl_PhotoLevel::tr = photo;
    GameObject& photoFloors = *photo->child(1);
    struct Case {
        const char* menu;
        bool mirror;
        bool standardMirror, photoMirror;
    };
    const bool standardAtStart = standard.child(0)->activeSelf();
    // The rows run in order on the same objects and each starts from what the one before left. Row
    // three expects the photo mirror off because row two turned it off, and the last row asks for
    // mirrors but still expects both off, as row four left them.
    for (Case c : {Case{"PauseMenuPhotoLevel", true, standardAtStart, true},
                   Case{"PauseMenuPhotoLevel", false, standardAtStart, false},
                   Case{"PauseMenu", true, true, false}, Case{"PauseMenu", false, false, false},
                   Case{"SomeOtherMenu", true, false, false}}) {
        SCOPED_TRACE(std::string(c.menu) + (c.mirror ? " on" : " off"));
        showMirrorFloor(c.menu, c.mirror);
        EXPECT_EQ(standard.child(0)->activeSelf(), c.standardMirror);
        EXPECT_EQ(standard.child(1)->activeSelf(), !c.standardMirror);
        EXPECT_EQ(photoFloors.child(0)->activeSelf(), c.photoMirror);
        EXPECT_EQ(photoFloors.child(1)->activeSelf(), !c.photoMirror);
    }
}

// The rig's menu under either kind's name, with a photo level's holder beside
// the standard one: the mirror toggle, its warning and the discard switch the
// floors of the menu's own kind and leave the other kind's as they stand.
class PauseMenuKinds : public PauseMenu, public ::testing::WithParamInterface<const PauseMenuKind*> {};

// The parameter is a pointer to one of the two kind constants, so comparing addresses tells which
// kind is running. The mirror floor in this template starts inactive, so the other kind's floors
// already show plain and any stray switch is noticed.
TEST_P(PauseMenuKinds, TheMirrorSettingSwitchesOnlyTheFloorsOfTheMenusOwnKind) {
    const PauseMenuKind& kind = *GetParam();
    h.prefs().setInt("MirrorReflections_Bool", 0);
    loadLevel();
    // The name decides the kind, so it is changed before the menu is first opened. The pause
    // button's path does not go through the menu, so openByButton still works, but taps inside the
    // menu need the new path built below.
    menu().setName(kind.menuName);
    h.engine().scenes().addTemplate("photo_holder", R"({"object": {"name": "PhotoHolder", "children": [
      {"name": "UpdateControl"}, {"name": "Floors", "children": [{"name": "Mirror", "active": false}, {"name": "Plain"}]}]}})");
    SetActiveUpdateControl_PhotoLevel::tr = h.engine().instantiate("photo_holder");
    const bool photo = &kind == &kPhotoPauseMenu;
    // Both kinds keep their floors as child 1 of their holder. This is read only after the photo
    // holder has been created and assigned, since the pointer is followed at once.
    GameObject& own = *kind.floorHolder->get()->child(1);
    GameObject& other = photo ? floors() : *SetActiveUpdateControl_PhotoLevel::tr->child(1);
    ASSERT_TRUE(plainFloorShown());
    auto mirrorOn = [](GameObject& f) { return f.child(0)->activeSelf() && !f.child(1)->activeSelf(); };
    auto plainOn = [](GameObject& f) { return !f.child(0)->activeSelf() && f.child(1)->activeSelf(); };
    const std::string at = "StandardLevel/Canvas/" + std::string(kind.menuName);

    openByButton();
    ASSERT_TRUE(menu().activeSelf());
    press(at + "/ToggleMirror");
    ASSERT_TRUE(mirrorWarning().activeSelf());
    press(at + "/MirrorWarning/Panel/MirrorConfirm");
    EXPECT_TRUE(mirrorOn(own));
    EXPECT_TRUE(plainOn(other));
    press(at + "/ToggleMirror");
    EXPECT_TRUE(plainOn(own)) << "turned off at once";
    // Mirrors go on a second time so that the menu is left with an unsaved change; with the plain
    // floor back, as stored, there would be nothing to discard.
    press(at + "/ToggleMirror");
    press(at + "/MirrorWarning/Panel/MirrorConfirm");
    ASSERT_TRUE(mirrorOn(own));

    press(at + "/ResumeButton");
    press(at + "/SaveChanges/Panel/DiscardButton");
    expectInGame();
    EXPECT_TRUE(plainOn(own)) << "the stored plain floor is not back";
    EXPECT_TRUE(plainOn(other));
}

// The menu name becomes the suffix of the test name. GoogleTest accepts only letters, digits and
// underscores there and wants each suffix to be unique, so a new kind's menuName has to keep to
// that.
INSTANTIATE_TEST_SUITE_P(BothLevelKinds, PauseMenuKinds, ::testing::Values(&kStandardPauseMenu, &kPhotoPauseMenu),
                         [](const auto& info) { return std::string(info.param->menuName); });

TEST_F(PauseMenu, FrameCounterShowsTheAverageSinceItStarted) {
    loadLevel();
    openByButton();
    flipFps();
    // The counter was switched on, so this brings up the save window and the level stays stopped.
    // The figures below are therefore measured with a time scale of 0, which the counter must not
    // depend on.
    pressBack();
    ASSERT_TRUE(frameCounter().activeSelf());
    EXPECT_EQ(h.device().targetFrameRate(), 60);
    Text& text = *frameCounter().child(0)->getComponent<Text>();
    auto* counter = frameCounter().getComponent<FPS_Count>();

    h.frameSeconds = 1.0 / 50;
    h.stepSeconds(4.0);
    EXPECT_EQ(counter->timeSec, 4);
    EXPECT_NEAR(counter->resultFramerate, 50, 1);
    EXPECT_EQ(text.text, std::to_string(counter->resultFramerate) + " fps");

    // Four slow seconds: the shown rate falls towards 10 only slowly.
    h.frameSeconds = 1.0 / 10;
    // The rate is all frames divided by all seconds since the start: 4 s at 50 make 200 frames, 4
    // s at 10 make 40 more, and 240 / 8 is 30. An average over the last second alone would show
    // 10.
    h.stepSeconds(4.0);
    EXPECT_EQ(counter->timeSec, 8);
    EXPECT_NEAR(counter->resultFramerate, 30, 1);
    EXPECT_EQ(text.text, std::to_string(counter->resultFramerate) + " fps");
}


TEST_F(PauseMenu, FrameCounterSwitchedOffAndOnAgainGoesOnCounting) {
    loadLevel();
    openByButton();
    flipFps();
    pressBack();
    pressSave();
    // The same component is read before and after the switch-off, since the object is only
    // deactivated. Its count of seconds can therefore be compared across the gap.
    auto* counter = frameCounter().getComponent<FPS_Count>();
    Text& text = *frameCounter().child(0)->getComponent<Text>();
    h.frameSeconds = 1.0 / 50;
    h.stepSeconds(2.0);
    const int secondsBefore = counter->timeSec;
    ASSERT_GE(secondsBefore, 1);

    openByButton();
    flipFps();
    ASSERT_FALSE(frameCounter().activeSelf());
    flipFps();
    pressBack();
    // Four slow seconds move the average, and the shown text with it.
    h.frameSeconds = 1.0 / 10;
    h.stepSeconds(4.0);
    // Going on from two seconds, the count must reach at least 5, which a counter starting again
    // from zero would miss after four. One second of slack allows for a second that was only
    // partly over. The rate and text checks catch a counter that stays frozen near 50.
    EXPECT_GE(counter->timeSec, secondsBefore + 3);
    EXPECT_LT(counter->resultFramerate, 40);
    EXPECT_EQ(text.text, std::to_string(counter->resultFramerate) + " fps");
}

// Escape in a level with the menu up leaves it for the level menu; the next
// level's pause button opens its menu with the first tap.
TEST_F(PauseMenu, LeavingALevelWithTheMenuUpDoesNotSwallowTheNextLevelsFirstPause) {
    loadLevel();
    openByButton();
    ASSERT_TRUE(menu().activeSelf());
    // This is the harness's back key, not the fixture's pressBack, which taps the resume button.
    // The level is left with time stopped and the pause flag false, and neither may carry over
    // into the next one.
    h.pressBack();
    h.step(2);
    ASSERT_EQ(h.engine().sceneName(), "StandartLevels");
    loadLevel();
    openByButton();
    EXPECT_TRUE(menu().activeSelf());
    EXPECT_FALSE(GameSettings_Control::pause);
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    pressBack();
    expectInGame();
}


// A finger on the real pause button, through the touch list in frame order, at
// several frame rates and phases: nothing is fired while the menu is up, and
// firing goes on after the resume button.
TEST(PauseByFinger, TheTapStopsFiringAtOnceAndTheResumeTapStartsItAgain) {
    for (double frame : {1.0 / 100, 1.0 / 60, 1.0 / 30}) {
        for (int phase = 0; phase < 3; ++phase) {
            SCOPED_TRACE("frame " + std::to_string(frame) + " phase " + std::to_string(phase));
            Harness h{gameAssets()};
            h.frameSeconds = frame;
            h.loadString(rigLevel(20), "1");
            // The phase shifts the moment of the tap against the firing by thirds of a frame: at
            // 60 frames a second the waits are 5, about 5.0056 and about 5.0111 seconds.
            h.stepSeconds(5.0 + phase * frame / 3.0);
            const int before = poolBalls::BallsCount;
            h.stepSeconds(1.0);
            // BallsCount falls as balls are fired. Without this check a level that never fires
            // would pass the test for standing still under the menu.
            ASSERT_LT(poolBalls::BallsCount, before) << "the level is firing before the pause";
            h.tap(std::string("StandardLevel/Canvas/ButtonsPanel/InGameButtons/PauseButton"));
            ASSERT_TRUE(CanvasControl::trPause.get()->activeSelf());
            // Read after the tap has finished, so a ball fired before the menu came up is not held
            // against it, but a single one later is.
            const int balls = poolBalls::BallsCount;
            h.stepSeconds(2.0);
            EXPECT_EQ(poolBalls::BallsCount, balls) << "balls fired with the pause menu up";
            EXPECT_FLOAT_EQ(h.engine().time().timeScale, 0.0f);

            h.tap(std::string(kMenu) + "/ResumeButton");
            EXPECT_FALSE(CanvasControl::trPause.get()->activeSelf());
            h.stepSeconds(2.0);
            EXPECT_LT(poolBalls::BallsCount, balls) << "firing did not resume";
        }
    }
}

}  // namespace
}  // namespace cc::test
