/*
 * Looks up the in-level canvas's children by fixed position and publishes them as class-wide
 * handles, so other code needs no search of its own. CanvasControl does this in onCreate and also
 * opens the pause window when the application is paused, but only once a delay has armed it.
 * ButtonsControl publishes the button groups in onStart, later than the canvas handles.
 * AnimatorCanvasControl turns static calls into triggers on the canvas animator. A missing child
 * leaves an empty handle, which the code here tests before use.
 */
#include "presentation/canvas_control.h"

#include <spdlog/spdlog.h>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "presentation/pause_menu.h"
#include "shooting/level_kind.h"
#include "photo/photo_pool.h"
#include "shooting/ball_pool.h"
#include "shooting/pool_balls.h"

namespace cc {

namespace {
// These three positions are fixed in code, unlike the index members registered at the end, which
// scene data can change.
constexpr size_t kPanelChild = 0;
constexpr size_t kAskChangePhotoChild = 4;
constexpr size_t kSliderChild = 3;

// Accepts a null parent and a negative index, so lookups can be chained without a test at each
// step.
GameObject* childAt(GameObject* parent, int index) {
    return parent && index >= 0 ? parent->child(static_cast<size_t>(index)) : nullptr;
}

// Follows child indices down from `from`; null as soon as one is missing.
GameObject* childPath(GameObject* from, std::initializer_list<int> path) {
    // Needs no early exit: once a step gives null, childAt keeps returning null for the remaining
    // indices.
    for (int i : path) from = childAt(from, i);
    return from;
}

// Passes null through, so a missing object simply gives a missing component.
template <class T>
T* componentOf(GameObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- canvas

void CanvasControl::onCreate() {
    GameObject* canvas = &gameObject();
    tr = canvas;
    GetCanvasControl = this;
    // SliderInt and PauseWindowInt both default to 6, so by default the slider is child 3 of the
    // pause window itself.
    GetSlider = componentOf<Slider>(childPath(canvas, {SliderInt, static_cast<int>(kSliderChild)}));
    trPause = childAt(canvas, PauseWindowInt);
    trFPS = childAt(canvas, FPS);
    AskWindowChangeUserTexture = childAt(canvas, static_cast<int>(kAskChangePhotoChild));
    // The three toggle indices count inside the pause window, not the canvas, so trPause must be
    // set before these lines. Without a pause window all three handles stay empty, and so do the
    // Toggle handles taken from them.
    trToggleFPS = childAt(trPause.get().get(), ToggleFPSInt);
    trToggleSounds = childAt(trPause.get().get(), ToggleSoundsInt);
    trMirrorReflection = childAt(trPause.get().get(), MirrorReflectionInt);
    GetToggleFPS = componentOf<Toggle>(trToggleFPS.get().get());
    GetToggleSounds = componentOf<Toggle>(trToggleSounds.get().get());
    GetToggleMirrorReflection = componentOf<Toggle>(trMirrorReflection.get().get());
    Panel = childAt(canvas, static_cast<int>(kPanelChild));
    GetImage = componentOf<Image>(Panel.get().get());
    GameObject* ballCounter = childAt(canvas, trTextBallsCountInt);
    // With the default index 7 this is canvas child 7, then its child 0, then that one's child 0.
    trTextBallsCount = childPath(ballCounter, {0, 0});
    GetTextBallsCount = componentOf<Text>(trTextBallsCount.get().get());
    // Starts from the same counter object but goes down another branch: 0, 2, 1, 0. Changing the
    // counter's hierarchy in the scene can break either path.
    trTextBallsCountPlus = childPath(ballCounter, {0, 2, 1, 0});
    GetTextPrefsBallsCountPlus = componentOf<Text>(trTextBallsCountPlus.get().get());
    if (!trPause.get()) spdlog::warn("HUD: canvas \"{}\" has no pause window at child {}", canvas->name(), PauseWindowInt);

    // The flag is class-wide and may still be true from an earlier canvas, so it is cleared until
    // this one's own delay has passed.
    ApplicationPause = false;
    if (DeviceInfo* d = currentDevice()) d->setRequestedOrientation(OrientationRequest::AutoRotation);
}

void CanvasControl::onStart() { armPause(); }

// Starts the arming delay again but does not clear ApplicationPause, so a canvas that is already
// armed stays armed.
void CanvasControl::SwitchOnFocus() { armPause(); }

// Each call starts a separate wait and leaves earlier ones running, so the earliest decides. With
// the default 5 seconds, calls at 0 and 3 seconds arm the window at 5, not 8.
void CanvasControl::armPause() { startRoutine(pauseArming()); }

// Leaving the app in the first seconds of a level must not open the pause window.
Routine CanvasControl::pauseArming() {
    co_await WaitSeconds{pauseArmingDelay};
    ApplicationPause = true;
}

void CanvasControl::onAppPause(bool paused) {
    // Until the delay has passed, the event changes neither the window nor the game's pause flag.
    if (!ApplicationPause) return;
    if (GameObject* pauseWindow = trPause.get().get()) pauseWindow->setActive(true);
    GameSettings_Control::pause = false;
}

// ---------------------------------------------------------------- buttons panel

void ButtonsControl::onStart() {
    // Runs in onStart, so code that reads these handles during onCreate cannot count on them yet.
    GameObject* panel = &gameObject();
    tr = panel;
    BonusButtons = childAt(panel, BonusButtonsInt);
    trButtonBackCamera = childAt(panel, ButtonBackCameraInt);
    WinButtons = childAt(panel, WinButtonsInt);
    LooseButtons = childAt(panel, LooseButtonsInt);
    BlockButtonsImage = childAt(panel, BlockButtonsImageInt);
    ButtonsIngame = childAt(panel, ButtonsIngameInt);
    // The level kind decides which drive-button handle is filled; the other is not touched here.
    // By default a standard level takes child 3 of the panel's child 1, and any other kind takes
    // child 8 of the panel.
    if (runningLevelKind() == LevelKind::Standard)
        CannonWalkWheelButtons = childPath(panel, {CannonWalkWheelButtons_Child, CannonWalkWheelButtons_Child_Child});
    else
        CannonWalkWheelButtons_PhotoLevel = childAt(panel, photoLevelDriveButtonsChild);
}

// ---------------------------------------------------------------- canvas animator

void AnimatorCanvasControl::onCreate() { AnimCanvas = gameObject().getComponent<Animator>(); }

// The half is an integer division and the comparison is strict. Starting with 25 balls the half is
// 12, so 11 left gives the colour trigger and 12 left gives "return". Starting with 1 ball the
// half is 0, so the counter never changes colour.
const char* AnimatorCanvasControl::ballCounterTrigger(int ballsLeft, int ballsAtStart) {
    return ballsLeft < ballsAtStart / 2 ? "ColorTextCountBalls" : "return";
}

// Does nothing without an animator. The strings passed in must match the trigger names in the
// canvas animator exactly.
void AnimatorCanvasControl::fire(const char* trigger) {
    if (Animator* a = AnimCanvas.get().get()) a->setTrigger(trigger);
}

void AnimatorCanvasControl::CameraAnimMove() {
    Animator* a = AnimCanvas.get().get();
    // Skips the trigger while layer 0 is already in the clock state, so repeated calls do not
    // request the same animation again.
    if (a && a->currentStateName(0) != "clock") a->setTrigger("clock");
}
void AnimatorCanvasControl::ElectricSetActive() { fire("ElectricSetActive"); }
void AnimatorCanvasControl::ElectricSetActiveParent() { fire("ElectricSetActiveParent"); }
void AnimatorCanvasControl::ElectricSetActive_PhotoLevel() { fire("ElectricSetActive_PhotoLevel"); }
void AnimatorCanvasControl::ElectricSetActiveParent_PhotoLevel() { fire("ElectricSetActiveParent_PhotoLevel"); }
void AnimatorCanvasControl::FilmBands() {
    // AnimPlay holds back this trigger only; MirrorFilmBands below fires whatever its value.
    if (AnimPlay) fire("FilmBands");
}
void AnimatorCanvasControl::MirrorFilmBands() { fire("MirrorFilmBands"); }
void AnimatorCanvasControl::ArrowsFinger() { fire("ArrowsFinger"); }
void AnimatorCanvasControl::LeftAndRightArrowFingers() { fire("LeftAndRightArrowFingers"); }
void AnimatorCanvasControl::ActiveWinButtons() { fire("ActiveWinButtons"); }
void AnimatorCanvasControl::PlusBallsAnimIlLoose() { fire("PlusBallsAnimIlLoose"); }
// Reads both counts through the pool's pointers at the moment of the call, so call it after the
// ball count has changed. Neither pointer is tested, so a pool must supply both.
void AnimatorCanvasControl::colourBallCounter(const BallPoolKind& pool) {
    fire(ballCounterTrigger(*pool.BallsCount, *pool.BallsCountForText));
}
void AnimatorCanvasControl::ColorTextCountBalls() { colourBallCounter(poolBalls::kKind); }
void AnimatorCanvasControl::ColorTextCountBalls_PhotoLevel() { colourBallCounter(PoolBallsPhotoLevel::kKind); }
void AnimatorCanvasControl::MolniyaIconAnim() { fire("MolniyaIconAnim"); }
// Here the trigger name differs from the method name, so searching the animator for the method
// name finds nothing.
void AnimatorCanvasControl::Balls_Plus_Anim() { fire("balls+"); }
void AnimatorCanvasControl::AnimCoinsIfPurchaseBonuses() { fire("AnimCoinsIfPurchaseBonuses"); }

CC_REGISTER_COMPONENT(CanvasControl) {
    // The defaults in the header apply where scene data gives no value. The quoted names are
    // separate from the members, so renaming a member does not rename its field.
    t.field("PauseWindowInt", &CanvasControl::PauseWindowInt);
    t.field("ToggleFPSInt", &CanvasControl::ToggleFPSInt);
    t.field("ToggleSoundsInt", &CanvasControl::ToggleSoundsInt);
    t.field("MirrorReflectionInt", &CanvasControl::MirrorReflectionInt);
    t.field("FPS", &CanvasControl::FPS);
    t.field("trTextBallsCountInt", &CanvasControl::trTextBallsCountInt);
    t.field("SliderInt", &CanvasControl::SliderInt);
    t.field("pauseArmingDelay", &CanvasControl::pauseArmingDelay);
    t.op("SwitchOnFocus", &CanvasControl::SwitchOnFocus);
}

CC_REGISTER_COMPONENT(ButtonsControl) {
    t.field("WinButtonsInt", &ButtonsControl::WinButtonsInt);
    t.field("LooseButtonsInt", &ButtonsControl::LooseButtonsInt);
    t.field("ButtonBackCameraInt", &ButtonsControl::ButtonBackCameraInt);
    t.field("BonusButtonsInt", &ButtonsControl::BonusButtonsInt);
    t.field("BlockButtonsImageInt", &ButtonsControl::BlockButtonsImageInt);
    t.field("ButtonsIngameInt", &ButtonsControl::ButtonsIngameInt);
    t.field("CannonWalkWheelButtons_Child", &ButtonsControl::CannonWalkWheelButtons_Child);
    t.field("CannonWalkWheelButtons_Child_Child", &ButtonsControl::CannonWalkWheelButtons_Child_Child);
    t.field("photoLevelDriveButtonsChild", &ButtonsControl::photoLevelDriveButtonsChild);
}

CC_REGISTER_COMPONENT(AnimatorCanvasControl) {
    using A = AnimatorCanvasControl;
    // callClassWide wraps each static function in a member function, the same kind that
    // SwitchOnFocus is registered with. A new static trigger needs its own line here before scene
    // data can call it by name.
    t.op("CameraAnimMove", &A::callClassWide<&A::CameraAnimMove>);
    t.op("ElectricSetActive", &A::callClassWide<&A::ElectricSetActive>);
    t.op("ElectricSetActiveParent", &A::callClassWide<&A::ElectricSetActiveParent>);
    t.op("ElectricSetActive_PhotoLevel", &A::callClassWide<&A::ElectricSetActive_PhotoLevel>);
    t.op("ElectricSetActiveParent_PhotoLevel", &A::callClassWide<&A::ElectricSetActiveParent_PhotoLevel>);
    t.op("FilmBands", &A::callClassWide<&A::FilmBands>);
    t.op("MirrorFilmBands", &A::callClassWide<&A::MirrorFilmBands>);
    t.op("ArrowsFinger", &A::callClassWide<&A::ArrowsFinger>);
    t.op("LeftAndRightArrowFingers", &A::callClassWide<&A::LeftAndRightArrowFingers>);
    t.op("ActiveWinButtons", &A::callClassWide<&A::ActiveWinButtons>);
    t.op("PlusBallsAnimIlLoose", &A::callClassWide<&A::PlusBallsAnimIlLoose>);
    t.op("ColorTextCountBalls", &A::callClassWide<&A::ColorTextCountBalls>);
    t.op("ColorTextCountBalls_PhotoLevel", &A::callClassWide<&A::ColorTextCountBalls_PhotoLevel>);
    t.op("MolniyaIconAnim", &A::callClassWide<&A::MolniyaIconAnim>);
    t.op("Balls_Plus_Anim", &A::callClassWide<&A::Balls_Plus_Anim>);
    t.op("AnimCoinsIfPurchaseBonuses", &A::callClassWide<&A::AnimCoinsIfPurchaseBonuses>);
}

}  // namespace cc
