/*
 * Opens and leaves the pause menu, applies its settings to the scene and averages the frame rate.
 * Activation stops time and records the controls' values; Pause compares the controls with that
 * record and either leaves or shows the save question, whose two ways out are BackToGame and
 * SavePrefsChangeCheck. The toggles change the scene directly without storing, so leaving unsaved
 * has to put the scene back from the prefs, not just the controls. The class-wide pause flag tells
 * Pause which way to go, and both ways out must set it to true again.
 */
#include "presentation/pause_menu.h"

#include <string>

#include <spdlog/spdlog.h>

#include "photo/photo_update_control.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "presentation/audio_control.h"
#include "presentation/canvas_control.h"
#include "shooting/update_control.h"

namespace cc {

namespace {
constexpr size_t kFloorsChild = 1;
constexpr size_t kMirrorFloor = 0;
constexpr size_t kPlainFloor = 1;
constexpr int kFrameRateCap = 60;

// Null for a negative index, a missing child or a child without a T, so callers test only the
// result.
template <class T>
T* componentAt(GameObject& parent, int index) {
    GameObject* o = index >= 0 ? parent.child(static_cast<size_t>(index)) : nullptr;
    return o ? o->getComponent<T>() : nullptr;
}

void setActive(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void setToggle(const Handle<Toggle>& toggle, bool on) {
    if (Toggle* t = toggle.get()) t->setIsOn(on);
}

// A missing toggle reads as off both at opening and at leaving, so it never counts as a change.
bool isOn(const Handle<Toggle>& toggle) { return toggle && toggle->getIsOn(); }

}  // namespace

// Each kind holds the address of the class-wide handle, not the object in it, so the holder is
// looked up at each use and may be filled after these constants are built.
const PauseMenuKind kStandardPauseMenu{"PauseMenu", &SetactiveUpdateControl::tr};
const PauseMenuKind kPhotoPauseMenu{"PauseMenuPhotoLevel", &SetActiveUpdateControl_PhotoLevel::tr};

const PauseMenuKind* pauseMenuKindNamed(const std::string& menuName) {
    for (const PauseMenuKind* kind : {&kStandardPauseMenu, &kPhotoPauseMenu})
        if (menuName == kind->menuName) return kind;
    return nullptr;
}

// Walks from the holder to its child 1, the floors, then sets children 0 and 1 to opposite states
// so that one floor shows at a time. A gap on the way to the floors leaves everything as it is.
void showMirrorFloor(const std::string& menuName, bool mirror) {
    const PauseMenuKind* kind = pauseMenuKindNamed(menuName);
    GameObject* holder = kind ? kind->floorHolder->get().get() : nullptr;
    GameObject* floors = holder ? holder->child(kFloorsChild) : nullptr;
    if (!floors) return;
    setActive(floors->child(kMirrorFloor), mirror);
    setActive(floors->child(kPlainFloor), !mirror);
}

// --- pause menu ---

void GameSettings_Control::onCreate() {
    GetSlider = componentAt<Slider>(gameObject(), sliderSensitivityIntChild);
    // The flag outlives the scene: a level left with its menu up would make the
    // next level's first pause press close a menu that is not there.
    pause = true;
}

void GameSettings_Control::onStart() {
    // Follows onCreate's true, leaving the flag at menu-up, so the next Pause call takes the
    // leaving branch.
    pause = false;
    AskWindowMirrrorReflections = AskWindowMirrrorReflections_IntChild >= 0
                                      ? gameObject().child(static_cast<size_t>(AskWindowMirrrorReflections_IntChild))
                                      : nullptr;
}

void GameSettings_Control::onActivate() {
    Engine::current().setTimeScale(0.0f);
    setActive(ButtonsControl::BlockButtonsImage.get().get(), true);
    // Closes both question windows, so one left open at the last leaving does not come back with
    // the menu.
    showChild(SaveAskWindow, false);
    showChild(AskWindowMirrrorReflections_IntChild, false);
    // Must come before the reads below, which go through the handles it fills.
    takeControls();
    // The values at opening, which Pause later compares with the controls to see whether anything
    // changed.
    Toggle_FPS_Bool = isOn(Toggle_FPS);
    Toggle_Sounds_Bool = isOn(Toggle_Sounds);
    Toggle_MirrorReflections_Bool = isOn(Toggle_MirrorReflections);
    if (Slider* s = sliderSensitivity.get()) currentSliderSensTouch = s->getValue();
}

// Both ways out end by deactivating the menu, so the button block is lifted here once for both.
// Time is not restarted here; they do that themselves.
void GameSettings_Control::onDeactivate() {
    setActive(ButtonsControl::BlockButtonsImage.get().get(), false);
    spdlog::debug("onDis");
}

void GameSettings_Control::takeControls() {
    sliderSensitivity = componentAt<Slider>(gameObject(), sliderSensitivityIntChild);
    Toggle_FPS = componentAt<Toggle>(gameObject(), Toggle_FPS_IntChild);
    Toggle_Sounds = componentAt<Toggle>(gameObject(), Toggle_Sounds_IntChild);
    Toggle_MirrorReflections = componentAt<Toggle>(gameObject(), MirrorReflections_IntChild);
}

// With the flag true this only stops time, turns off the canvas image's hit testing and flips the
// flag; it does not activate the menu object.
void GameSettings_Control::Pause() {
    spdlog::debug("p");
    if (pause) {
        setCanvasHitTesting(false);
        Engine::current().setTimeScale(0.0f);
        pause = false;
        return;
    }
    // SavePrefsChangeCheck stores these NewCurrent values rather than reading the controls, so
    // they must be filled before the question is shown.
    if (Slider* s = sliderSensitivity.get()) NewCurrentSliderSensTouch = s->getValue();
    NewCurrentToggle_FPS = isOn(Toggle_FPS);
    NewCurrentToggle_Sounds = isOn(Toggle_Sounds);
    NewCurrentToggle_MirrorReflections = isOn(Toggle_MirrorReflections);
    // Compares end values, not clicks: a toggle switched on and off again is no change, while any
    // slider difference, however small, is one.
    const bool changed = NewCurrentSliderSensTouch != currentSliderSensTouch || NewCurrentToggle_FPS != Toggle_FPS_Bool ||
                         NewCurrentToggle_Sounds != Toggle_Sounds_Bool ||
                         NewCurrentToggle_MirrorReflections != Toggle_MirrorReflections_Bool;
    // The flag stays false and time stays stopped while the question is up, so another Pause call
    // compares again instead of reopening.
    if (changed) {
        showChild(SaveAskWindow, true);
        return;
    }
    BackToGame();
    spdlog::debug("BackToGame()");
}

// Each setting is put back twice, on the object it controls and on its toggle, so that the scene
// and the menu agree at the next opening.
void GameSettings_Control::BackToGame() {
    Engine::current().setTimeScale(1.0f);
    setCanvasHitTesting(true);
    showChild(SaveAskWindow, false);
    pause = true;
    PrefsStore& store = prefs();
    if (Slider* s = sliderSensitivity.get()) s->setValue(store.getFloat("SliderSensTouchValue", kDefaultSensitivity));
    const bool fps = store.getInt("FPS_Bool") == 1;
    setActive(CanvasControl::trFPS.get().get(), fps);
    setToggle(CanvasControl::GetToggleFPS, fps);
    // Sound and mirrors are applied only from a stored key; without one they stay as they stand
    // rather than being read as off.
    if (store.hasKey("Sounds_Bool")) {
        const bool sound = store.getInt("Sounds_Bool") == 1;
        setActive(AudioControl::trEnableSounds.get().get(), sound);
        setToggle(CanvasControl::GetToggleSounds, sound);
    }
    if (store.hasKey("MirrorReflections_Bool")) {
        const bool mirror = store.getInt("MirrorReflections_Bool") == 1;
        // The menu's own object name picks which level kind's floors to switch, so renaming the
        // object would leave the floors alone.
        showMirrorFloor(gameObject().name(), mirror);
        setToggle(CanvasControl::GetToggleMirrorReflection, mirror);
    }
    gameObject().setActive(false);
}

// Applies nothing to the scene, since the toggles have already acted. Switches are stored as 1 or
// 0, and BackToGame takes only 1 as on.
void GameSettings_Control::SavePrefsChangeCheck() {
    PrefsStore& store = prefs();
    store.setFloat("SliderSensTouchValue", NewCurrentSliderSensTouch);
    store.setInt("FPS_Bool", NewCurrentToggle_FPS ? 1 : 0);
    store.setInt("Sounds_Bool", NewCurrentToggle_Sounds ? 1 : 0);
    store.setInt("MirrorReflections_Bool", NewCurrentToggle_MirrorReflections ? 1 : 0);
    Engine::current().setTimeScale(1.0f);
    setCanvasHitTesting(true);
    pause = true;
    gameObject().setActive(false);
}

// A negative index stands for no such child and is skipped before the cast, which would turn it
// into a huge number.
void GameSettings_Control::showChild(int index, bool on) {
    if (index >= 0) setActive(gameObject().child(static_cast<size_t>(index)), on);
}

// Off while the menu is up, on while the game runs; each way in or out through Pause must keep the
// pair matched.
void GameSettings_Control::setCanvasHitTesting(bool on) {
    if (Image* image = CanvasControl::GetImage.get().get()) image->raycastTarget = on;
}

// --- settings toggles ---

void TogglesSettingsControls::onCreate() {
    // A toggle already set, as by scene data, wins over the one on this object.
    if (!GetToggle) GetToggle = gameObject().getComponent<Toggle>();
}

void TogglesSettingsControls::FPSenableFunc() {
    if (!GetToggle) return;
    setActive(CanvasControl::trFPS.get().get(), GetToggle->getIsOn());
}

void TogglesSettingsControls::SoundEnableFunc() {
    if (!GetToggle) return;
    setActive(AudioControl::trEnableSounds.get().get(), GetToggle->getIsOn());
}

void TogglesSettingsControls::AskWindowMirrrorReflections() {
    if (!GetToggle) return;
    if (GetToggle->getIsOn()) {
        // Only opens the question, through the handle GameSettings_Control::onStart filled; the
        // floors do not change yet.
        setActive(GameSettings_Control::AskWindowMirrrorReflections.get().get(), true);
        return;
    }
    if (GameObject* menu = gameObject().parent()) showMirrorFloor(menu->name(), false);
}

// Applies the toggle's state either way without asking, unlike AskWindowMirrrorReflections.
void TogglesSettingsControls::MirrorEnableFunc() {
    if (!GetToggle) return;
    if (GameObject* menu = gameObject().parent()) showMirrorFloor(menu->name(), GetToggle->getIsOn());
}

// --- frame counter ---

void FPS_Count::onStart() {
    if (DeviceInfo* d = currentDevice()) d->setTargetFrameRate(kFrameRateCap);
    tr = &gameObject();
    Text_FPS = componentAt<Text>(gameObject(), Text_FPSInt);
    if (!Text_FPS) spdlog::warn("HUD: frame counter \"{}\" has no text at child {}", gameObject().name(), Text_FPSInt);
}

// Hiding the counter stops its pass; every showing starts one again, or the
// shown rate would freeze at its last value.
void FPS_Count::onActivate() { startRoutine(Frames()); }

void FPS_Count::onFrame() { Frame += 1; }

// A second pass beside the first would count each second twice.
void FPS_Count::RestartFrames() {
    // Only the routine restarts; Frame and timeSec keep their totals, so the average carries on.
    stopAllRoutines();
    startRoutine(Frames());
}

// The average since the counter started, not the last second's rate.
Routine FPS_Count::Frames() {
    // Real seconds, because the open menu sets the time scale to 0 and a scaled wait would stand
    // still.
    co_await WaitRealSeconds{One_sec};
    // Counted up before the division, so the divisor is at least 1. The division drops the
    // fraction: 119 frames over 2 passes show 59 fps. A pass counts as one second whatever One_sec
    // holds.
    timeSec += 1;
    resultFramerate = Frame / timeSec;
    if (Text* t = Text_FPS.get().get()) t->setText(std::to_string(resultFramerate) + " fps");
    startRoutine(Frames());
}

// Scene data can set the child indexes through these names, so the header's numbers are only
// defaults; a reordered menu needs its indexes changed too.
CC_REGISTER_COMPONENT(GameSettings_Control) {
    t.field("currentSliderSensTouch", &GameSettings_Control::currentSliderSensTouch);
    t.field("NewCurrentSliderSensTouch", &GameSettings_Control::NewCurrentSliderSensTouch);
    t.field("SaveAskWindow", &GameSettings_Control::SaveAskWindow);
    t.field("sliderSensitivityIntChild", &GameSettings_Control::sliderSensitivityIntChild);
    t.field("Toggle_FPS_IntChild", &GameSettings_Control::Toggle_FPS_IntChild);
    t.field("Toggle_Sounds_IntChild", &GameSettings_Control::Toggle_Sounds_IntChild);
    t.field("MirrorReflections_IntChild", &GameSettings_Control::MirrorReflections_IntChild);
    t.field("AskWindowMirrrorReflections_IntChild", &GameSettings_Control::AskWindowMirrrorReflections_IntChild);
    t.op("Pause", &GameSettings_Control::Pause);
    t.op("BackToGame", &GameSettings_Control::BackToGame);
    t.op("SavePrefsChangeCheck", &GameSettings_Control::SavePrefsChangeCheck);
}

CC_REGISTER_COMPONENT(TogglesSettingsControls) {
    t.field("GetToggle", &TogglesSettingsControls::GetToggle);
    t.op("FPSenableFunc", &TogglesSettingsControls::FPSenableFunc);
    t.op("SoundEnableFunc", &TogglesSettingsControls::SoundEnableFunc);
    t.op("AskWindowMirrrorReflections", &TogglesSettingsControls::AskWindowMirrrorReflections);
    t.op("MirrorEnableFunc", &TogglesSettingsControls::MirrorEnableFunc);
}

CC_REGISTER_COMPONENT(FPS_Count) {
    t.field("Text_FPSInt", &FPS_Count::Text_FPSInt);
    t.field("One_sec", &FPS_Count::One_sec);
}

}  // namespace cc
