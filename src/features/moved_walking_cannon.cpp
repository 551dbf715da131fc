/*
 * Turns touches into two target angles, YRotation for the body and XRotation for the barrel, and
 * eases the cannon towards them. Input arrives by two routes: onFrame banks the swipe and lets
 * readDrags add fixed steps, while onPhysicsStep takes the banked swipe and adds it in proportion.
 * Neither route moves anything itself; applyAngles, run in the physics step while WorkRotationBool
 * is set, carries the eased angles to the objects that WalkingCannonControl names.
 */
#include "features/moved_walking_cannon.h"

#include <algorithm>
#include <cmath>

#include "features/walking_cannon_control.h"
#include "features/walking_cannon_drive.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "shooting/moved_cannon.h"

namespace cc {

void MovedWalkingCannon::onCreate() { tr = &gameObject(); }

void MovedWalkingCannon::onStart() {
    DPIdisplay = device().dpi();
    imageRay = gameObject().getComponent<Image>();
    RayCastBool = true;
    startSwipeAiming(SliderSensValue, sensTouch, FPS_text);
}

void MovedWalkingCannon::RayCastImageEnableFunc(bool on) {
    if (Image* image = imageRay.get().get()) image->raycastTarget = on;
}

void MovedWalkingCannon::onFrame() {
    swipe_.bank();
    readDrags();
}

void MovedWalkingCannon::onPhysicsStep() {
    // While a slider is set it overrides sensTouch on each step, so a value written elsewhere does
    // not last.
    if (Slider* s = SliderSensValue.get()) sensTouch = s->getValue();
    swipe_.bank();
    const glm::vec2 d = swipe_.take();
    const bool bothHeld = TranslateWallkingCannon::PressButtonBool && TranslateBack::PressButtonBool;
    if (input().touchCount() > 0 && WorkTouch && !bothHeld) swipeStep(d);
    if (WorkRotationBool) {
        applyAngles();
        // Stops the target from running on past the barrel's limits: left at 200, it would need 61
        // degrees of swiping back before it came under 139 again.
        XRotation = std::clamp(XRotation, kMinPitch, kMaxPitch);
    }
}

void MovedWalkingCannon::swipeStep(glm::vec2 d) {
    const glm::vec2 turn = swipeTurn(d, sensTouch, DPIdisplay, kTurnDegreesPerInch, kPitchDegreesPerInch);
    YRotation += turn.x;
    XRotation += turn.y;
}

void MovedWalkingCannon::dragStep(glm::vec2 d) {
    // Only the direction of the longer axis counts, not the length. With sens at 3, a move of (12,
    // -5) adds 3 to the yaw and (2, -9) adds 3 to the pitch; equal lengths change nothing.
    const float step = sens;
    if (std::fabs(d.x) > std::fabs(d.y))
        YRotation += d.x > 0 ? step : -step;
    else if (std::fabs(d.y) > std::fabs(d.x))
        XRotation += d.y > 0 ? -step : step;
}

// A drag is a touch that went down on no widget and has moved past the UI's
// drag threshold; each frame in which it moves is one drag event.
void MovedWalkingCannon::readDrags() {
    const UiSystem* ui = engine().system<UiSystem>();
    const float threshold = ui ? ui->dragThreshold : 5.0f;
    // Both buttons held steer by neither way.
    const bool bothHeld = TranslateWallkingCannon::PressButtonBool && TranslateBack::PressButtonBool;
    const bool steers = (TranslateWallkingCannon::PressButtonBool || dragWithoutButton) && !bothHeld;
    for (const Touch& t : input().touches()) {
        if (t.phase == TouchPhase::Began) {
            // A touch that starts on a widget is never entered, so sliding off a button does not
            // begin to steer.
            if (!input().pointerOverUI(t.id)) surfaceTouches_[t.id] = t.position;
            continue;
        }
        auto it = surfaceTouches_.find(t.id);
        if (it == surfaceTouches_.end()) continue;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            surfaceTouches_.erase(it);
            continue;
        }
        // Measured from where the touch went down. With a threshold of 5, a finger 3 away is
        // ignored and one 6 away drags; after that it still drags when it comes back to 3.
        if (t.phase != TouchPhase::Moved || glm::length(t.position - it->second) < threshold) continue;
        it->second = glm::vec2(-1e9f);  // past the threshold for good
        if (steers && time().timeScale > 0.0f) dragStep(t.deltaPosition);
    }
    // Clears touches that vanished without an end being seen here.
    std::erase_if(surfaceTouches_, [](const auto& e) { return !input().findTouch(e.first); });
}

// The body's yaw goes through its rigid body, so that a drive move made in
// the same step is not undone by a pose set on the transform.
void MovedWalkingCannon::applyAngles() {
    const float dt = time().delta;
    // currZRotation holds the eased pitch and is applied about X. The velocities carry over from
    // step to step, which keeps the motion smooth when the target changes.
    currZRotation = smoothDamp(currZRotation, XRotation, XRotationVelocity, smoothDampTime, dt);
    currYRotation = smoothDamp(currYRotation, YRotation, YRotationVelocity, smoothDampTime, dt);
    if (GameObject* cannon = WalkingCannonControl::Cannon.get().get())
        cannon->transform().setLocalEulerAngles({currZRotation, 0.0f, 0.0f});
    GameObject* body = WalkingCannonControl::Body.get().get();
    if (!body) return;
    const glm::quat yaw = quatFromEulerDegrees({0.0f, currYRotation, 0.0f});
    RigidBody* rb = body->getComponent<RigidBody>();
    Transform* parent = body->transform().parent();
    // moveRotation is given a world rotation, so the parent's is multiplied in; the transform
    // branch sets the local yaw directly.
    if (rb && rb->isKinematic())
        rb->moveRotation(parent ? parent->rotation() * yaw : yaw);
    else
        body->transform().setLocalRotation(yaw);
}

}  // namespace cc

using cc::MovedWalkingCannon;
CC_REGISTER_COMPONENT(MovedWalkingCannon) {
    t.field("YRotation", &MovedWalkingCannon::YRotation);
    t.field("XRotation", &MovedWalkingCannon::XRotation);
    t.field("currYRotation", &MovedWalkingCannon::currYRotation);
    t.field("currZRotation", &MovedWalkingCannon::currZRotation);
    t.field("WorkRotationBool", &MovedWalkingCannon::WorkRotationBool);
    t.field("SliderSensValue", &MovedWalkingCannon::SliderSensValue);
    t.field("FPS_text", &MovedWalkingCannon::FPS_text);
    t.field("dragWithoutButton", &MovedWalkingCannon::dragWithoutButton);
    t.op("RayCastImageEnableFunc", &MovedWalkingCannon::RayCastImageEnableFunc);
}
