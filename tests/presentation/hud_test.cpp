/*
 * Drives the level HUD through scenes built from inline JSON and through the game's level rig: the
 * canvas and its animator, the ball counter, buttons, images, announcements, sounds and the bonus
 * timer. A typical test loads a scene into a Harness, steps the engine, and compares the
 * class-wide handles and flags that the components publish with the objects and values expected.
 * That state is class-wide and outlives a scene, so tests that load a scene per loop pass reset it
 * first, while others seed it by hand to imitate leftovers. Many checks hang on the running sum of
 * stepped time, so changing one step shifts the meaning of the ones after it.
 */
#include <algorithm>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "bonuses/animator_boxes.h"
#include "bonuses/bonus_timer.h"
#include "bonuses/special_balls.h"
#include "bonuses/standing_bomb.h"
#include "features/walking_cannon_spawn.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_library.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/device/device_info.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "presentation/announcements.h"
#include "presentation/audio_control.h"
#include "presentation/camera_effects.h"
#include "presentation/pause_menu.h"
#include "presentation/canvas_control.h"
#include "presentation/hud.h"
#include "shooting/boxes_count.h"
#include "shooting/level_fixture.h"
#include "shooting/pool_balls.h"
#include "shooting/update_control.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// Levels need the game's tags (box colours, knock-down boxes, the photo HUD).
std::string censusAssets() { return std::string(CC_TEST_FIXTURES) + "/census"; }

// The in-level canvas with the default child indices: 0 panel, 2 frame counter,
// 4 change-photo question, 6 pause window (3 slider holder, 4/5/6 toggles), 7 ball counter.
const char* kCanvas = R"({"name": "Canvas",
  "components": [{"type": "CanvasControl"}, {"type": "Animator", "controller": "hud_canvas"},
                 {"type": "AnimatorCanvasControl"}],
  "children": [
    {"name": "Panel", "components": [{"type": "Image"}]},
    {"name": "c1"},
    {"name": "FPS"},
    {"name": "c3"},
    {"name": "AskChangePhoto", "active": false},
    {"name": "c5"},
    {"name": "PauseMenu", "active": false, "children": [
      {"name": "p0"}, {"name": "p1"}, {"name": "p2"},
      {"name": "Sensitivity", "components": [{"type": "Slider"}]},
      {"name": "ToggleFPS", "components": [{"type": "Toggle"}]},
      {"name": "ToggleSounds", "components": [{"type": "Toggle"}]},
      {"name": "ToggleMirror", "components": [{"type": "Toggle"}]}]},
    {"name": "BallCounter", "children": [
      {"name": "b0", "children": [
        {"name": "Count", "components": [{"type": "Text"}, {"type": "TextBallsCount"}]},
        {"name": "b01"},
        {"name": "b02", "children": [{"name": "b020"}, {"name": "b021", "children": [
          {"name": "Plus", "components": [{"type": "Text"}]}]}]}]}]}
  ]})";

// The canvas animator goes to a state named after each trigger it gets.
const char* kCanvasController = R"({
  "parameters": [{"name": "ColorTextCountBalls", "type": "trigger"}, {"name": "return", "type": "trigger"},
                 {"name": "clock", "type": "trigger"}, {"name": "FilmBands", "type": "trigger"},
                 {"name": "ElectricSetActive", "type": "trigger"}, {"name": "MirrorFilmBands", "type": "trigger"}],
  "default": "idle",
  "states": [{"name": "idle"}, {"name": "ColorTextCountBalls"}, {"name": "return"}, {"name": "clock"},
             {"name": "FilmBands"}, {"name": "ElectricSetActive"}, {"name": "MirrorFilmBands"}],
  "transitions": [
    {"from": "*", "to": "ColorTextCountBalls", "when": ["ColorTextCountBalls"]},
    {"from": "*", "to": "return", "when": ["return"]},
    {"from": "*", "to": "clock", "when": ["clock"]},
    {"from": "*", "to": "FilmBands", "when": ["FilmBands"]},
    {"from": "*", "to": "ElectricSetActive", "when": ["ElectricSetActive"]},
    {"from": "*", "to": "MirrorFilmBands", "when": ["MirrorFilmBands"]}]
})";

// The name of a published handle's object, "<none>" when it is unset.
template <class H>
std::string nameOf(const H& handle) {
    // The outer get() reads the published value and the inner one its raw pointer, so one template
    // serves handles to objects and handles to components.
    auto* target = handle.get().get();
    if (!target) return "<none>";
    // The branch is picked at compile time because a GameObject has name() itself while a
    // component reaches it through gameObject(); with a plain if, both branches would have to
    // compile for each handle type.
    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(target)>, GameObject>)
        return target->name();
    else
        return target->gameObject().name();
}

class Hud : public ::testing::Test {
protected:
    // h is initialised before this body runs, although it is declared last. The controller has to
    // be in the library before a canvas loads, because the canvas names it in its Animator.
    Hud() { h.engine().system<AnimationSystem>()->library().addController("hud_canvas", kCanvasController); }
    // extraObjects is pasted straight after the canvas inside the same JSON array, so a non-empty
    // value has to begin with a comma.
    void loadCanvas(const std::string& extraObjects = "") {
        h.loadString(std::string(R"({"objects": [)") + kCanvas + extraObjects + "]}", "HudLevel");
        h.step();
    }
    Animator& canvasAnimator() { return *h.obj("Canvas").getComponent<Animator>(); }
    std::string ballCounterText() {
        return h.obj("Canvas/BallCounter/b0/Count").getComponent<Text>()->getText();
    }
    // Looks the window up anew on each call, so it stays right after a reload has replaced the
    // canvas.
    GameObject& pauseWindow() { return *h.obj("Canvas").findChild("PauseMenu"); }
    Harness h{censusAssets()};
};

TEST_F(Hud, CanvasPublishesItsChildrenByIndex) {
    // Portrait is requested first so that the AutoRotation check at the end shows a change made by
    // loading the canvas, not a value that was there before.
    h.device().setRequestedOrientation(OrientationRequest::Portrait);
    loadCanvas();
    GameObject& canvas = h.obj("Canvas");
    EXPECT_EQ(CanvasControl::tr.get().get(), &canvas);
    EXPECT_EQ(CanvasControl::GetCanvasControl.get().get(), canvas.getComponent<CanvasControl>());
    EXPECT_EQ(CanvasControl::Panel.get().get(), canvas.child(0));
    EXPECT_EQ(CanvasControl::GetImage.get().get(), canvas.child(0)->getComponent<Image>());
    EXPECT_EQ(CanvasControl::trFPS.get().get(), canvas.child(2));
    EXPECT_EQ(CanvasControl::AskWindowChangeUserTexture.get().get(), canvas.child(4));
    EXPECT_EQ(CanvasControl::trPause.get().get(), &pauseWindow());
    // From here on names are compared, which lets a handle to an object and one to its component
    // be checked alike: trToggleFPS and GetToggleFPS both have to read ToggleFPS.
    EXPECT_EQ(nameOf(CanvasControl::GetSlider), "Sensitivity");
    EXPECT_EQ(nameOf(CanvasControl::trToggleFPS), "ToggleFPS");
    EXPECT_EQ(nameOf(CanvasControl::GetToggleFPS), "ToggleFPS");
    EXPECT_EQ(nameOf(CanvasControl::GetToggleSounds), "ToggleSounds");
    EXPECT_EQ(nameOf(CanvasControl::GetToggleMirrorReflection), "ToggleMirror");
    EXPECT_EQ(nameOf(CanvasControl::trTextBallsCount), "Count");
    EXPECT_EQ(nameOf(CanvasControl::GetTextBallsCount), "Count");
    EXPECT_EQ(nameOf(CanvasControl::trTextBallsCountPlus), "Plus");
    EXPECT_EQ(nameOf(CanvasControl::GetTextPrefsBallsCountPlus), "Plus");
    EXPECT_EQ(AnimatorCanvasControl::AnimCanvas.get().get(), &canvasAnimator());
    EXPECT_EQ(h.device().requestedOrientation(), OrientationRequest::AutoRotation);
}

TEST_F(Hud, LeavingTheAppOpensThePauseWindowOnlyOnceArmed) {
    struct Case {
        double secondsAfterLoad;
        bool opens;
    };
    // The two times lie well to either side of the moment the rule arms, so the extra frame that
    // loadCanvas steps cannot tip a case over.
    for (Case c : {Case{3.0, false}, Case{6.0, true}}) {
        SCOPED_TRACE(c.secondsAfterLoad);
        // Class-wide flags survive a reload, so each pass starts from their defaults rather than
        // from what the previous pass left.
        resetAllClassWide();
        loadCanvas();
        EXPECT_FALSE(CanvasControl::ApplicationPause);
        h.stepSeconds(c.secondsAfterLoad);
        h.appPause(true);
        EXPECT_EQ(pauseWindow().activeSelf(), c.opens);
        // pause reads the other way round from its name: it is true while the window is closed and
        // false once it has opened, hence the negation.
        EXPECT_EQ(GameSettings_Control::pause, !c.opens);  // first value: closed
    }
}

TEST_F(Hud, AWindowThatClearedThePauseRuleArmsItAgainOnFocus) {
    loadCanvas();
    // Six seconds are enough to arm the rule, so the next line clears a flag that was really set,
    // as a window opening in mid-level would.
    h.stepSeconds(6.0);
    CanvasControl::ApplicationPause = false;  // the advert window is open
    h.appPause(true);
    EXPECT_FALSE(pauseWindow().activeSelf());
    h.obj("Canvas").getComponent<CanvasControl>()->SwitchOnFocus();
    // SwitchOnFocus starts a new wait. At 4.9 s a return to the app still opens nothing; the 0.2 s
    // below brings the sum to 5.1 s and the same call opens the window, which pins the delay at
    // about 5 s.
    h.stepSeconds(4.9);
    h.appPause(false);  // coming back counts too, but not yet armed
    EXPECT_FALSE(pauseWindow().activeSelf());
    h.stepSeconds(0.2);
    h.appPause(false);
    EXPECT_TRUE(pauseWindow().activeSelf());
}

// Calls the rule directly with plain numbers, so it needs no scene, pool or animator.
TEST(BallCounterTrigger, WarnsBelowHalfTheStartingBalls) {
    struct Case {
        int left, atStart;
        const char* trigger;
    };
    // Half is rounded down and the comparison is strict. For 61 balls the half is 30, so 29 warns
    // and 30 does not, although 30 is less than 30.5. With 0 or 1 at the start the half is 0 and
    // no count is below it, so even an empty pool gives "return".
    const Case cases[] = {{29, 60, "ColorTextCountBalls"}, {30, 60, "return"}, {31, 60, "return"},
                          {0, 60, "ColorTextCountBalls"},  {29, 61, "ColorTextCountBalls"}, {30, 61, "return"},
                          {0, 0, "return"},                {0, 1, "return"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " of " + std::to_string(c.atStart));
        EXPECT_STREQ(AnimatorCanvasControl::ballCounterTrigger(c.left, c.atStart), c.trigger);
    }
}

TEST_F(Hud, CanvasTriggersReachTheAnimator) {
    loadCanvas();
    // Half of 60 is 30, so the first call, with 29 left, has to warn, and the second, with 30, has
    // to send "return". The pool is set after the load so that these are the numbers the call
    // reads.
    poolBalls::BallsCountForText = 60;
    poolBalls::BallsCount = 29;
    AnimatorCanvasControl::ColorTextCountBalls();
    h.step();
    EXPECT_EQ(canvasAnimator().currentStateName(), "ColorTextCountBalls");
    poolBalls::BallsCount = 30;
    AnimatorCanvasControl::ColorTextCountBalls();
    h.step();
    EXPECT_EQ(canvasAnimator().currentStateName(), "return");

    // The film bands wait while a camera rotate effect runs.
    AnimatorCanvasControl::AnimPlay = false;
    AnimatorCanvasControl::FilmBands();
    h.step();
    // The state left by the ball counter doubles as the proof: a FilmBands trigger would have
    // moved the animator away from it.
    EXPECT_EQ(canvasAnimator().currentStateName(), "return");
    AnimatorCanvasControl::AnimPlay = true;
    AnimatorCanvasControl::FilmBands();
    h.step();
    EXPECT_EQ(canvasAnimator().currentStateName(), "FilmBands");

    // "clock" is not fired again while the clock state plays.
    AnimatorCanvasControl::CameraAnimMove();
    h.step();
    EXPECT_EQ(canvasAnimator().currentStateName(), "clock");
    // Called while the clock state plays, this adds no trigger, so the ElectricSetActive sent in
    // the same frame is the only one pending and decides the next state.
    AnimatorCanvasControl::CameraAnimMove();
    AnimatorCanvasControl::ElectricSetActive();
    h.step();
    EXPECT_EQ(canvasAnimator().currentStateName(), "ElectricSetActive");

    // Scene bindings reach the class-wide operations by name.
    Binding b;
    // A binding holds the component and the operation as text, so renaming either one still
    // compiles and shows up only when the binding is invoked.
    b.target = &h.obj("Canvas");
    b.component = "AnimatorCanvasControl";
    // The animator has moved on to ElectricSetActive by now, so the guard against repeating
    // "clock" does not hold this call back.
    b.op = "CameraAnimMove";
    b.invoke();
    h.step();
    EXPECT_EQ(canvasAnimator().currentStateName(), "clock");

    // The mirror's film bands come through the helper the scene binds.
    Binding mirror;
    mirror.target = &h.obj("Canvas/FPS");
    mirror.component = "OtherFunctions";
    mirror.op = "MirrorAnimFilmBands";
    // The canvas JSON gives this object no OtherFunctions, so it is added here, before invoke()
    // has to find it by name.
    h.obj("Canvas/FPS").addComponent<OtherFunctions>();
    mirror.invoke();
    h.step();
    EXPECT_EQ(canvasAnimator().currentStateName(), "MirrorFilmBands");
}

TEST_F(Hud, BallCounterStopsWhileShotsCostNothingUntilRelaunched) {
    // The pool is filled before the canvas loads, so the first text already comes from the count
    // and not from a budget worked out from the boxes.
    poolBalls::BallsCountBool = true;
    poolBalls::StartBalls = true;  // the budget is set
    poolBalls::BallsCount = 60;
    loadCanvas();
    h.step();
    EXPECT_EQ(ballCounterText(), "60");
    poolBalls::BallsCount = 59;
    // The counter refreshes once a second; 1.05 s is just long enough for one refresh to be sure
    // to fall inside the step.
    h.stepSeconds(1.05);
    EXPECT_EQ(ballCounterText(), "59");

    poolBalls::BallsCountBool = false;  // fast fire starts
    // Gives the counter a full refresh period to notice the flag and stop. Only then does the
    // count drop to 40, so a text still at 59 means the refreshes have ended and not that one is
    // late.
    h.stepSeconds(1.05);
    poolBalls::BallsCount = 40;
    h.stepSeconds(3.0);
    EXPECT_EQ(ballCounterText(), "59");
    poolBalls::BallsCountBool = true;  // fast fire ends; nothing relaunches the counter
    h.stepSeconds(2.0);
    EXPECT_EQ(ballCounterText(), "59");
    // Setting the flag back to true does not bring the refreshes back by itself. The relaunch
    // writes its first text at once, so a single step is enough to see 40.
    h.obj("Canvas/BallCounter/b0/Count").getComponent<TextBallsCount>()->RestartCorutStartText();
    h.step();
    EXPECT_EQ(ballCounterText(), "40");
}

// The next level after one that fired balls, on the real rig: its own budget from
// the first frame on, through the 1.5 s before the pool sets it, then the count.
TEST(BallCounter, ShowsTheLevelsOwnBudgetFromItsFirstFrame) {
    // Uses its own Harness with the game's assets, because the fixture's canvas has no real rig to
    // fire from.
    Harness h{gameAssets()};
    h.loadString(rigLevel(2), "1");
    h.stepSeconds(3.0);
    // Guards the premise: unless the first level has used up balls, there is no stale count that
    // the second level's counter could wrongly show.
    ASSERT_LT(poolBalls::BallsCount, 30) << "the first level fired";
    h.loadString(rigLevel(3), "2");
    auto shown = [] { return CanvasControl::GetTextBallsCount.get()->getText(); };
    h.step();
    EXPECT_EQ(shown(), "45");
    // The first step is 0.01 s, so the three checks fall at 0.46, 0.91 and 1.36 s, the last one
    // still inside the 1.5 s before the pool sets the budget.
    for (int i = 0; i < 3; ++i) {
        h.stepSeconds(0.45);
        EXPECT_EQ(shown(), "45") << "after " << 0.01 + 0.45 * (i + 1) << " s";
    }
    // Refreshed once a second, so at most a second behind the shots.
    h.stepSeconds(2.0);
    // stoi throws on text that does not start with a number, so an empty counter also fails the
    // test here.
    const int count = std::stoi(shown());
    EXPECT_LT(count, 45);
    // The text trails a falling count, so it may be above the pool but not below it. The margin of
    // 5 allows for the shots since the last refresh: with 38 in the pool, 38 to 43 pass.
    EXPECT_GE(count, poolBalls::BallsCount.get());
    EXPECT_LE(count, poolBalls::BallsCount + 5);
}

TEST_F(Hud, ButtonsPanelPublishesItsWindowsAndTheDriveButtonsOfTheLevelKind) {
    // The name of the box root is the only thing that differs between the passes, so it alone
    // tells the panel which kind of level it is in.
    for (const char* root : {"allBoxes", "allBoxes_PhotoLevel"}) {
        SCOPED_TRACE(root);
        resetAllClassWide();
        // The Int fields are child indices chosen by the scene: 0 is Win and 2 is Bonus. The other
        // children are found by fixed places, so the fillers d0 to d2 and n6 must stay: they keep
        // Drive at child 3 of its group, Lose at 7 and PhotoDrive at 8.
        h.loadString(std::string(R"({"objects": [{"name": ")") + root + R"(", "components": [{"type": "BoxesCount"}]},
          {"name": "Buttons", "components": [{"type": "ButtonsControl", "WinButtonsInt": 0, "BonusButtonsInt": 2}],
           "children": [{"name": "Win"}, {"name": "DriveGroup", "children": [{"name": "d0"}, {"name": "d1"},
                        {"name": "d2"}, {"name": "Drive"}]}, {"name": "Bonus"}, {"name": "BackCamera"},
                        {"name": "Blocker"}, {"name": "Ingame"}, {"name": "n6"}, {"name": "Lose"},
                        {"name": "PhotoDrive"}]}]})");
        h.step();
        EXPECT_EQ(nameOf(ButtonsControl::WinButtons), "Win");
        EXPECT_EQ(nameOf(ButtonsControl::LooseButtons), "Lose");
        EXPECT_EQ(nameOf(ButtonsControl::BonusButtons), "Bonus");
        EXPECT_EQ(nameOf(ButtonsControl::trButtonBackCamera), "BackCamera");
        EXPECT_EQ(nameOf(ButtonsControl::BlockButtonsImage), "Blocker");
        EXPECT_EQ(nameOf(ButtonsControl::ButtonsIngame), "Ingame");
        const bool standard = std::string(root) == "allBoxes";
        // Just one of the two drive handles is published per level and the other has to stay
        // unset, so code that uses them must expect an empty one.
        EXPECT_EQ(nameOf(ButtonsControl::CannonWalkWheelButtons), standard ? "Drive" : "<none>");
        EXPECT_EQ(nameOf(ButtonsControl::CannonWalkWheelButtons_PhotoLevel), standard ? "<none>" : "PhotoDrive");
    }
}

// HUD image group with the stone icon at child 2 of the counter icons.
std::string imageGroupLevel(int stoneUnits, const char* boxRoot, const char* hudTag) {
    std::string stones;
    // Puts a comma before each entry but the first. Two units give s0 and s1; zero gives an empty
    // list, which is still valid JSON between the brackets.
    for (int i = 0; i < stoneUnits; ++i) stones += std::string(i ? "," : "") + R"({"name": "s)" + std::to_string(i) + "\"}";
    // The stone group has to stay at child 3 of the box root, and HUD has to stay the last object,
    // because the test below picks it with roots().back().
    return std::string(R"({"objects": [
      {"name": ")") + boxRoot + R"(", "components": [{"type": "BoxesCount"}],
       "children": [{"name": "r"}, {"name": "g"}, {"name": "b"}, {"name": "stone", "children": [)" +
           stones + R"(]}]},
      {"name": "HUD", "tag": ")" + hudTag + R"(", "components": [{"type": "ImagesControl"}],
       "children": [{"name": "timer", "active": false}, {"name": "icons", "children": [
         {"name": "i0"}, {"name": "i1"}, {"name": "stoneIcon", "active": false}, {"name": "i3"},
         {"name": "lightning"}]}, {"name": "lost", "active": false}, {"name": "lostPhoto", "active": false},
         {"name": "loadingAd", "active": false}]}]})";
}

TEST_F(Hud, StoneIconFollowsTheStoneBoxesOfStandardLevels) {
    struct Case {
        int stones;
        const char* root;
        const char* tag;
        bool shown;
    };
    // The last case has two stones like the first; only the root name and the HUD tag differ, so
    // it is the kind of level that keeps the icon hidden.
    for (Case c : {Case{2, "allBoxes", "Untagged", true}, Case{0, "allBoxes", "Untagged", false},
                   Case{2, "allBoxes_PhotoLevel", "PhotoLevel", false}}) {
        SCOPED_TRACE(std::to_string(c.stones) + " " + c.root);
        resetAllClassWide();
        // A photo level does not recount stones: the count an earlier level left must not show the icon.
        BoxesCount::StoneBoxesCount = c.stones;
        h.loadString(imageGroupLevel(c.stones, c.root, c.tag));
        h.step();
        GameObject& hud = *h.engine().roots().back();
        EXPECT_EQ(hud.child(1)->child(2)->activeSelf(), c.shown);
        EXPECT_EQ(nameOf(ImagesControl::MolniyaObj), "lightning");
        EXPECT_EQ(nameOf(ImagesControl::ImageLoadingAd), "loadingAd");
    }
    // Showing an image by index leaves the class-wide EnableChild alone.
    ImagesControl::ActivateChildrenObj(2, true);
    EXPECT_TRUE(h.engine().roots().back()->child(2)->activeSelf());
    EXPECT_FALSE(ImagesControl::EnableChild);
    ImagesControl::ActivateChildrenObj(2, false);
    EXPECT_FALSE(h.engine().roots().back()->child(2)->activeSelf());
    // The HUD has five images, 0 to 4, so this index is past the end and must not be followed.
    ImagesControl::ActivateChildrenObj(9, true);  // no such image: nothing happens
}

TEST_F(Hud, EnableObjIsSwitchedOffByTheEarlierSchedule) {
    h.loadString(R"({"objects": [{"name": "flash", "components": [{"type": "EnableObj"}]},
                                 {"name": "notice", "components": [{"type": "SetActiveObject"}]}]})");
    GameObject* flash = h.engine().roots()[0].get();
    GameObject* notice = h.engine().roots()[1].get();
    // The showings start at 0 s and 1.0 s. Switching the object off in between does not cancel the
    // first schedule, so it is still due at 2.0 s and cuts the second showing short.
    h.stepSeconds(0.5);
    flash->setActive(false);
    h.stepSeconds(0.5);
    flash->setActive(true);  // this showing would last until 3.0 s
    // The sum is now 1.95 s, just short of the first schedule; the 0.1 s after it crosses 2 s.
    h.stepSeconds(0.95);
    EXPECT_TRUE(flash->activeSelf());
    h.stepSeconds(0.1);  // 2 s after the first showing
    EXPECT_FALSE(flash->activeSelf());
    // This third showing starts at 2.05 s, so its own schedule cannot be due before about 4 s. The
    // switch-off seen at 3.05 s must therefore come from the second showing.
    flash->setActive(true);
    h.stepSeconds(0.9);
    EXPECT_TRUE(flash->activeSelf());
    h.stepSeconds(0.1);  // the second showing's schedule, 2 s after it
    EXPECT_FALSE(flash->activeSelf());

    EXPECT_TRUE(notice->activeSelf());
    // 3.05 s have passed, so this step ends at 9.05 s, by which time the notice has to have hidden
    // itself.
    h.stepSeconds(9.0 - 3.0);
    EXPECT_FALSE(notice->activeSelf());
}

TEST_F(Hud, MovingObjectsCountWhileActive) {
    // Starts from 3 rather than 0 to show that the object adds its one to the running count and
    // takes it away again instead of overwriting it.
    AnimatorBoxesControl::AnimationIntObjects = 3;
    h.loadString(R"({"objects": [{"name": "pickup", "components": [{"type": "PlusAnimObject"}]}]})");
    GameObject& pickup = *h.engine().roots()[0];
    EXPECT_EQ(AnimatorBoxesControl::AnimationIntObjects, 4);
    pickup.setActive(false);
    EXPECT_EQ(AnimatorBoxesControl::AnimationIntObjects, 3);
    pickup.setActive(true);
    EXPECT_EQ(AnimatorBoxesControl::AnimationIntObjects, 4);
    // Destroying an object that is still active must give its one back too, or the count would
    // stay too high once the object is gone.
    h.engine().destroy(&pickup);
    h.step();
    EXPECT_EQ(AnimatorBoxesControl::AnimationIntObjects, 3);
}

TEST_F(Hud, AnnouncementShowsOneLineAndHidesItAfterAWhile) {
    h.loadString(R"({"objects": [{"name": "Announcements", "components": [{"type": "TextUIcontrol"}],
      "children": [{"name": "l0", "components": [{"type": "Text"}]}, {"name": "l1", "components": [{"type": "Text"}]},
                   {"name": "l2", "children": [{"name": "label", "components": [{"type": "Text"}]}]}]}]})");
    h.step();
    GameObject& panel = *h.engine().roots()[0];
    TextUIcontrol::EnableTextUIFunc(0);
    TextUIcontrol::EnableTextUIFunc(2);
    // The line itself has no Text here; the message has to reach the one on its child label.
    TextUIcontrol::TextMessageFunc(2, "nothing moves");
    EXPECT_FALSE(panel.child(0)->activeSelf());
    EXPECT_FALSE(panel.child(1)->activeSelf());
    EXPECT_TRUE(panel.child(2)->activeSelf());
    EXPECT_EQ(panel.child(2)->child(0)->getComponent<Text>()->getText(), "nothing moves");
    h.stepSeconds(1.5);
    TextUIcontrol::EnableTextUIFunc(2);  // shown again: a full time on screen from now
    // This is 3.4 s after the first showing, so the line would be gone if that showing's timer
    // still counted. The next 0.15 s brings it to 2.05 s after the second showing, which sets the
    // time on screen at about 2 s. Unlike EnableObj, a new showing replaces the old schedule.
    h.stepSeconds(1.9);
    EXPECT_TRUE(panel.child(2)->activeSelf());
    h.stepSeconds(0.15);
    EXPECT_FALSE(panel.child(2)->activeSelf());
    TextUIcontrol::EnableTextUIFunc(7);  // no such line: the panel stays as it is
    TextUIcontrol::TextMessageFunc(7, "x");
    EXPECT_FALSE(panel.child(0)->activeSelf());
}

TEST_F(Hud, SoundHolderPlaysItsClipsOnlyWhileSoundIsOn) {
    h.loadString(R"({"objects": [{"name": "SoundsAndMusic", "components": [{"type": "AudioControl"}],
      "children": [{"name": "Holder", "children": [
        {"name": "destroy", "components": [{"type": "AudioSource", "clip": "box_destroyed"}]},
        {"name": "touch", "components": [{"type": "AudioSource", "clip": "ball_hit"}]},
        {"name": "explosion"}, {"name": "bird"},
        {"name": "event", "components": [{"type": "AudioSource", "clip": "event_chime"}]},
        {"name": "stream", "components": [{"type": "AudioSource", "clip": "ball_stream", "loop": true}]},
        {"name": "laser", "components": [{"type": "AudioSource", "clip": "laser_hum"}]},
        {"name": "tick", "components": [{"type": "AudioSource", "clip": "timer_tick"}]}]}]}]})");
    h.step();
    // A reference to the backend's own list, which grows with each sound played, so the later size
    // checks need no new lookup.
    const auto& plays = h.engine().system<AudioSystem>()->nullBackend()->plays();
    AudioControl::AudioBallTouchFunc();
    // Despite its name this plays the holder's first child, "destroy", which is why the second
    // clip expected below is box_destroyed.
    AudioControl::AudioShotFunc();
    AudioControl::AudioAudioEventFunc();
    // Stops the test here if a sound is missing, since the lines below index the first three
    // entries.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, "ball_hit");
    EXPECT_EQ(plays[1].clip, "box_destroyed");
    EXPECT_EQ(plays[2].clip, "event_chime");
    EXPECT_EQ(nameOf(AudioControl::AudioWaveBalls), "stream");
    EXPECT_EQ(nameOf(AudioControl::AudioLaser), "laser");
    EXPECT_EQ(nameOf(AudioControl::AudioTimer), "tick");

    // The active state of this object is the sound switch: while it is off the calls add no play,
    // so the list stays at 3.
    AudioControl::trEnableSounds->setActive(false);  // sound off
    AudioControl::AudioBallTouchFunc();
    AudioControl::AudioShotFunc();
    EXPECT_EQ(plays.size(), 3u);
}

TEST_F(Hud, BonusTimerCountsRealSecondsWhileTheGameRuns) {
    h.loadString(R"({"objects": [{"name": "HUD", "components": [{"type": "ImagesControl"}],
      "children": [{"name": "timer", "active": false, "components": [{"type": "TimerControl"}],
                    "children": [{"name": "label", "components": [{"type": "Text"}]}]}]}]})");
    h.step();
    // A finished bonus leaves 0 here. Showing the timer image has to set the count to 15 again, or
    // the new bonus would be over at once.
    TimerControl::timer = 0;  // left from an earlier bonus
    ImagesControl::ActivateChildrenObj(0, true);
    GameObject& timerObj = *h.engine().roots()[0]->child(0);
    Text& label = *timerObj.child(0)->getComponent<Text>();
    // Checked without a step in between: activating the object sets both the count and the label
    // immediately.
    EXPECT_EQ(TimerControl::timer, 15);
    EXPECT_EQ(label.getText(), "15");
    h.stepSeconds(1.0);
    EXPECT_EQ(TimerControl::timer, 14);
    EXPECT_TRUE(TimerControl::TimerActive);
    EXPECT_EQ(label.getText(), "14");

    // Held by a scripted sequence, then paused: the count waits.
    SetactiveUpdateControl::UpdateEnableBool = false;
    h.stepSeconds(3.0);
    EXPECT_EQ(TimerControl::timer, 14);
    SetactiveUpdateControl::UpdateEnableBool = true;
    h.engine().setTimeScale(0.0f);
    h.stepSeconds(3.0);
    EXPECT_EQ(TimerControl::timer, 14);
    // Slow motion does not slow a real-time count.
    h.engine().setTimeScale(0.05f);
    // The time scale matters only as zero or not zero. Thirteen real seconds take the count from
    // 14 to 1, whereas scaled time would have advanced by just 0.65 s.
    h.stepSeconds(13.0);
    EXPECT_EQ(TimerControl::timer, 1);
    EXPECT_TRUE(timerObj.activeSelf());
    // The last second brings the count to 0, and the timer then clears TimerActive and switches
    // its own object off.
    h.stepSeconds(1.0);
    EXPECT_EQ(TimerControl::timer, 0);
    EXPECT_FALSE(TimerControl::TimerActive);
    EXPECT_FALSE(timerObj.activeSelf());
    h.stepSeconds(2.0);
    EXPECT_EQ(TimerControl::timer, 0);  // stays 0 until the next bonus
}

TEST_F(Hud, InstantiateObjectsPutsACopyUnderItselfAtScaleOne) {
    // The template's scale of 3 and the holder's 2 both differ from 1, so a local scale of 1 can
    // only have been set on the copy.
    h.engine().scenes().addTemplate("spark", R"({"object": {"name": "spark", "scale": [3, 3, 3]}})");
    h.loadString(R"({"objects": [{"name": "holder", "position": [1, 2, 3], "scale": [2, 2, 2],
      "components": [{"type": "InstantiateObjects", "objectTemplate": "spark"}]},
      {"name": "empty", "components": [{"type": "InstantiateObjects"}]}]})");
    h.step();
    GameObject& holder = *h.engine().roots()[0];
    ASSERT_EQ(holder.childCount(), 1u);
    GameObject& copy = *holder.child(0);
    EXPECT_EQ(copy.transform().localScale(), glm::vec3(1.0f));
    // The world position equals the holder's, which means the copy sits at the holder's own
    // origin.
    EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(h.engine().roots()[1]->childCount(), 0u);
}

TEST_F(Hud, LevelStartResetsFlagsAndPublishesHolders) {
    // The state is spoiled before the load so that the checks tell what loading resets from what
    // it leaves alone: SpeedSlerpPos goes from 9 back to 4, while pos keeps (1, 2, 3).
    RotateEffectsCamera::LastBoxAnimBool = true;
    RotateEffectsCamera::SpeedSlerpPos = 9.0f;
    RotateEffectsCamera::SlowMoCannonWalk = true;
    RotateEffectsCamera::pos = glm::vec3(1, 2, 3);
    bomb::DestroyBool = true;
    BombPhotoLevel::DestroyBool = true;
    BoxesCount::_BoxesCount = 5;
    h.engine().scenes().addTemplate("walker", R"({"object": {"name": "walker"}})");
    h.loadString(R"({"objects": [
      {"name": "Camera", "components": [{"type": "RotateEffectsCamera"}]},
      {"name": "PauseMenu", "components": [{"type": "GameSettings_Control"}]},
      {"name": "allBoxes", "components": [{"type": "BoxesCount"}]},
      {"name": "Special", "components": [{"type": "PoolSpecialBalls"}]},
      {"name": "Spawner", "position": [4, 0, 2], "components": [{"type": "InstantiateCannonWallk", "CannonObjectPrefab": "walker"}]},
      {"name": "NoSpawner", "components": [{"type": "InstantiateCannonWallk"}]},
      {"name": "Choose", "components": [{"type": "Choosing_A_CannonControl"}]},
      {"name": "Particles", "components": [{"type": "ParticlesControl"}], "children": [{"name": "burst", "active": false}]}]})");
    // Read before any step, so these resets have to happen during the load itself and not in the
    // first frame.
    EXPECT_FALSE(RotateEffectsCamera::LastBoxAnimBool);
    EXPECT_FLOAT_EQ(RotateEffectsCamera::SpeedSlerpPos, 4.0f);
    EXPECT_FALSE(RotateEffectsCamera::SlowMoCannonWalk);
    EXPECT_EQ(RotateEffectsCamera::pos.get(), glm::vec3(1, 2, 3));  // kept: only set by the last box
    EXPECT_FALSE(bomb::DestroyBool);
    EXPECT_FALSE(BombPhotoLevel::DestroyBool);
    // allBoxes has no children in this scene, so the recount gives 0 in place of the stale 5.
    EXPECT_EQ(BoxesCount::_BoxesCount, 0);
    EXPECT_EQ(nameOf(PoolSpecialBalls::GetPoolSpecialBalls), "Special");
    EXPECT_EQ(nameOf(InstantiateCannonWallk::tr), "NoSpawner");  // the last one created wins
    EXPECT_EQ(nameOf(Choosing_A_CannonControl::tr), "Choose");
    EXPECT_TRUE(GameSettings_Control::pause);
    // Set between the load and the step to show that the first frame clears it. pause turns false
    // in that same frame, so it has to be checked once on each side of the step.
    ParticlesControl::EnableChildBool = true;
    h.step();
    EXPECT_FALSE(GameSettings_Control::pause);
    EXPECT_FALSE(ParticlesControl::EnableChildBool);
    ParticlesControl::EnableChildFunc(0, true);
    EXPECT_TRUE(h.obj("Particles").child(0)->activeSelf());

    // The component is fetched from Spawner itself, because the class-wide tr points at NoSpawner.
    // The new object has to appear at the spawner's position.
    h.obj("Spawner").getComponent<InstantiateCannonWallk>()->InstantiateCannonWallkFunk();
    ASSERT_NE(h.engine().find("walker"), nullptr);
    EXPECT_EQ(h.obj("walker").transform().position(), glm::vec3(4, 0, 2));
    const size_t roots = h.engine().roots().size();
    // NoSpawner has no prefab set, so the call must do nothing, which the unchanged number of
    // roots shows.
    h.obj("NoSpawner").getComponent<InstantiateCannonWallk>()->InstantiateCannonWallkFunk();
    EXPECT_EQ(h.engine().roots().size(), roots);
}

}  // namespace
}  // namespace cc::test
