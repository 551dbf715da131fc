/*
 * Turns touch swipes into cannon angles in two variants. Both add to target angles in the physics
 * step, ease the current angles towards them and then clamp the tilt target. MovedCannon scales
 * the turn by swipe length and screen density, while OldMovedCannon adds a fixed step for as long
 * as the finger moves. They share MovedCannon's class-wide sensitivity, its limits and its
 * smoothing time, so changing those affects both.
 */
#include "shooting/moved_cannon.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "presentation/canvas_control.h"

namespace cc {

namespace {
constexpr const char* kSensKey = "SliderSensTouchValue";
// The two markers only record that the default sensitivity has been written; what counts is
// whether the keys exist, not their values.
constexpr const char* kSensMarker = "SliderNewSettingsControl";
constexpr const char* kSensMarker2 = "CorrectSliderNewSettingsControl";
constexpr float kDefaultSens = 0.98f;
constexpr float kTurnDegreesPerInch = 40.0f;
constexpr float kTiltDegreesPerInch = 30.0f;

bool isTrainingScene(const std::string& scene) { return scene == "TrainingScene" || scene == "TrainingScene2"; }

void setSlider(const Handle<Slider>& s, float v) {
    if (Slider* slider = s.get()) slider->setValue(v);
}

// The start steps both aiming variants share: the frame rate that keeps each
// frame's swipe small, and the slider at the stored sensitivity.
void startAiming(const Handle<Slider>& slider, float fallbackSens) {
    device().setTargetFrameRate(100);
    setSlider(slider, prefs().hasKey(kSensKey) ? prefs().getFloat(kSensKey) : fallbackSens);
}

// Eases both angles towards their targets and applies them; shared by both aiming variants.
void easeCannon(GameObject* cannon, float& currY, float& currZ, float targetY, float targetZ, float& velY,
                float& velZ) {
    // The velocities are passed by reference because smoothDamp carries them from one step to the
    // next; resetting them between calls would make the motion jerk.
    const float dt = time().delta;
    currZ = smoothDamp(currZ, targetZ, velZ, MovedCannon::smoothDampTime, dt);
    currY = smoothDamp(currY, targetY, velY, MovedCannon::smoothDampTime, dt);
    // The tilt, called XRotation in the callers, is applied about the local z axis, and the turn
    // about y.
    if (cannon) cannon->transform().setLocalEulerAngles({0.0f, currY, currZ});
}
}  // namespace

void startSwipeAiming(const Handle<Slider>& slider, float fallbackSens, const Handle<GameObject>& fpsText) {
    startAiming(slider, fallbackSens);
    // This comes after the stored value was put on the slider and overrides it: if either marker
    // is absent, even a stored sensitivity is replaced by 0.98. Once both are written, the
    // player's value is kept.
    if (!prefs().hasKey(kSensMarker) || !prefs().hasKey(kSensMarker2)) {
        setSlider(slider, kDefaultSens);
        prefs().setFloat(kSensMarker, kDefaultSens);
        prefs().setFloat(kSensKey, kDefaultSens);
        prefs().setFloat(kSensMarker2, kDefaultSens);
    }
    // The training scenes set the frame counter up themselves.
    if (isTrainingScene(Engine::current().sceneName())) return;
    // One stored value drives both the counter and its toggle, so the two agree at start.
    const bool showFps = prefs().getInt("FPS_Bool") == 1;
    if (GameObject* fps = fpsText.get()) fps->setActive(showFps);
    if (Toggle* t = CanvasControl::GetToggleFPS.get().get()) t->setIsOn(showFps);
}

void MovedCannon::onStart() {
    DPIdisplay = device().dpi();
    startSwipeAiming(SliderSensValue, sensTouch, FPS_text);
}

void MovedCannon::onFrame() { swipe_.bank(); }

void MovedCannon::onPhysicsStep() {
    // The slider is read on every step, so a new setting acts at once. Without a slider the last
    // sensitivity stays in force.
    if (Slider* s = SliderSensValue.get()) sensTouch = s->getValue();
    swipe_.bank();
    swipeStep(swipe_.take());
    // While this is off, swipes still move the targets but the cannon stands still.
    if (WorkRotationBool) {
        easeCannon(Cannon.get(), currYRotation, currZRotation, YRotation, XRotation, YRotationVelocity,
                   XRotationVelocity);
        // The clamp follows the easing, so a target pushed past a limit is pulled back before the
        // next step eases towards it.
        XRotation = std::clamp(XRotation, kMinTilt, kMaxTilt);
    }
}

// The full swipe length goes to the stronger axis alone, and dividing by density makes the same
// finger travel in inches turn the cannon equally on different screens. With sens 1, dpi 200 and
// rates 40 and 30, a swipe of (40, -30) has length 50 and turns by 10; (30, 40) tilts by -7.5.
glm::vec2 swipeTurn(glm::vec2 d, float sens, float dpi, float turnPerInch, float tiltPerInch) {
    const float m = std::sqrt(d.x * d.x + d.y * d.y) * sens;
    // A density of 0 would make the turn infinite; the device facts never report one.
    if (dpi <= 0) dpi = DeviceInfo::kFallbackDpi;
    if (std::fabs(d.x) > std::fabs(d.y)) return {(d.x > 0 ? 1.0f : -1.0f) * m * turnPerInch / dpi, 0.0f};
    if (std::fabs(d.x) < std::fabs(d.y)) return {0.0f, -(d.y > 0 ? 1.0f : -1.0f) * m * tiltPerInch / dpi};
    // No movement, or an exact diagonal such as (20, 20), has no stronger axis and gives no turn.
    return glm::vec2(0.0f);
}

void MovedCannon::swipeStep(glm::vec2 d) {
    const glm::vec2 turn = swipeTurn(d, sensTouch, DPIdisplay, kTurnDegreesPerInch, kTiltDegreesPerInch);
    YRotation += turn.x;
    XRotation += turn.y;
}

void OldMovedCannon::onStart() {
    startAiming(SliderSensValue, MovedCannon::sensTouch);
    // Only the first marker is checked and written here, so the swipe variant, which also wants
    // the second, still does its own first setup.
    if (!prefs().hasKey(kSensMarker)) {
        setSlider(SliderSensValue, kDefaultSens);
        prefs().setFloat(kSensMarker, kDefaultSens);
    }
}

// This amount is taken off the tilt step only. At 0.98 the turn step is 0.98 and the tilt step
// 0.78; at 1.5 they are 1.5 and 0.9.
void OldMovedCannon::onFrame() { sensTouchCorrect = MovedCannon::sensTouch < 1.283f ? 0.2f : 0.6f; }

void OldMovedCannon::onPhysicsStep() {
    if (Slider* s = SliderSensValue.get()) MovedCannon::sensTouch = s->getValue();
    const float sens = MovedCannon::sensTouch;
    if (input().touchCount() > 0) {
        // Only the first touch steers, and only the direction of its movement matters, not the
        // distance.
        const glm::vec2 d = input().touches()[0].deltaPosition;
        if (std::fabs(d.x) > std::fabs(d.y))
            YRotation += d.x > 0 ? sens : -sens;
        else if (std::fabs(d.x) < std::fabs(d.y))
            XRotation += d.y > 0 ? -(sens - sensTouchCorrect) : (sens - sensTouchCorrect);
    }
    if (WorkRotationBool) {
        easeCannon(Cannon.get(), currYRotation, currZRotation, YRotation, XRotation, YRotationVelocity,
                   XRotationVelocity);
        XRotation = std::clamp(XRotation, MovedCannon::kMinTilt, MovedCannon::kMaxTilt);
    }
}

}  // namespace cc

using cc::MovedCannon;
using cc::OldMovedCannon;
CC_REGISTER_COMPONENT(MovedCannon) {
    t.field("Cannon", &MovedCannon::Cannon);
    t.field("CannonRotaObjectY", &MovedCannon::CannonRotaObjectY);
    t.field("YRotation", &MovedCannon::YRotation);
    t.field("XRotation", &MovedCannon::XRotation);
    t.field("WorkRotationBool", &MovedCannon::WorkRotationBool);
    t.field("SliderSensValue", &MovedCannon::SliderSensValue);
    t.field("FPS_text", &MovedCannon::FPS_text);
}
CC_REGISTER_COMPONENT(OldMovedCannon) {
    t.field("Cannon", &OldMovedCannon::Cannon);
    t.field("WorkRotationBool", &OldMovedCannon::WorkRotationBool);
    t.field("SliderSensValue", &OldMovedCannon::SliderSensValue);
}
