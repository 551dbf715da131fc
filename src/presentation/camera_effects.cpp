/*
 * Moves the level camera between its home point and the effect views, and sets the game's speed to
 * match. Each physics step runs two passes: the cannon pass acts while OffCannonRotationEffects is
 * false, the walking-cannon pass while it is true, and LastBoxAnimBool overrides both with the
 * flight to the last box. The flags are read afresh each step, so raising or lowering one
 * redirects the glide from wherever the camera is. The freeze flag is applied at the end of each
 * pass.
 */
#include "presentation/camera_effects.h"

#include <algorithm>

#include "features/walking_cannon_control.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "presentation/camera_glide.h"
#include "presentation/canvas_control.h"

namespace cc {

namespace {
// The walking cannon carries the camera on this child.
constexpr size_t kWalkingCannonCameraChild = 5;
constexpr size_t kHomePointChild = 2;
}  // namespace

void RotateEffectsCamera::onCreate() {
    // Requests raised in an earlier level must not play in this one.
    LastBoxAnimBool = false;
    OffCannonRotationEffects = false;
    SpeedSlerpPos = 4.0f;
    SlowMoCannonWalk = false;
    StartPosBoolCannonWalk = false;
    StartPosAnimBoxesBoolCannonWalk = false;
    // A freeze left from an earlier level would stop this one before its first step.
    ButtonSlowMo = false;
    tr = &gameObject();
    gameObject().transform().setLocalPosition(kStartLocalPosition);
    // Runs here whatever UpdateChild says, so the points are looked up before the first physics
    // step.
    TransformsMoveCamera();
    CamMain = gameObject().getComponent<Camera>();
}

void RotateEffectsCamera::onFrame() {
    // The walking cannon may have taken the camera to another parent.
    if (UpdateChild) TransformsMoveCamera();
}

// The view point is the first child of the root's first child; home is the third child of the
// camera's present parent, which therefore needs at least three. A point that is not found keeps
// its earlier handle.
void RotateEffectsCamera::TransformsMoveCamera() {
    GameObject& self = gameObject();
    if (GameObject* points = self.root()->child(0))
        if (GameObject* view = points->child(0)) pointCamRotate = view;
    GameObject* parent = self.parent();
    if (parent && parent->childCount() > kHomePointChild) pointCamCannon = parent->child(kHomePointChild);
}

// Only raises the flag; the time scale drops to 0 in the next physics step, after slow motion has
// been decided.
void RotateEffectsCamera::ButtonSlowMoBool() { ButtonSlowMo = true; }

void RotateEffectsCamera::onPhysicsStep() {
    runCannonEffects();
    runWalkingCannonEffects();
}

void RotateEffectsCamera::runCannonEffects() {
    Transform& self = gameObject().transform();
    // The walking-cannon pass tests this flag too, so the flight advances twice in one physics
    // step.
    if (LastBoxAnimBool) {
        flyToLastBox();
    } else if (!OffCannonRotationEffects) {
        if (StartPosBool) {
            if (pointCamRotate) glideWorld(self, pointCamRotate->transform(), stepFactor(SpeedSlerpPos));
            showBackButton(true);
            AnimatorCanvasControl::FilmBands();
            AnimatorCanvasControl::AnimPlay = false;
        } else {
            if (GameObject* home = pointCamCannon.get().get())
                glideWorld(self, home->transform(), stepFactor(SpeedSlerpPos));
            showBackButton(false);
            AnimatorCanvasControl::AnimPlay = true;
        }
        // Written on every step, so with no slow motion asked for, a time scale set elsewhere is
        // put back to 1.
        setSlowMotion(SlowMotionBool);
    }
    // Must follow setSlowMotion, which would otherwise lift the scale above 0 again. The other
    // pass repeats it for the same reason.
    if (ButtonSlowMo) Engine::current().setTimeScale(0.0f);
}

void RotateEffectsCamera::runWalkingCannonEffects() {
    if (LastBoxAnimBool) {
        flyToLastBox();
    } else if (OffCannonRotationEffects) {
        // Each pivot case falls back to home when neither pivot is asked for.
        if (StartPosBoolCannonWalk)
            circleBomb();
        else if (!StartPosAnimBoxesBoolCannonWalk)
            glideHomeOnWalkingCannon();
        // With only the bomb flag up, this second choice does nothing. With neither flag, the
        // glide home runs twice in the step; with both, circleBoxes runs last and its pivot, if
        // there is one, ends up as the parent.
        if (StartPosAnimBoxesBoolCannonWalk)
            circleBoxes();
        else if (!StartPosBoolCannonWalk)
            glideHomeOnWalkingCannon();
        setSlowMotion(SlowMoCannonWalk);
    }
    if (ButtonSlowMo) Engine::current().setTimeScale(0.0f);
}

void RotateEffectsCamera::flyToLastBox() {
    Transform& self = gameObject().transform();
    const glm::vec3 target = pos.get() + kLastBoxOffset;
    // Unscaled time keeps the flight from slowing down under the slow motion that the next line
    // turns on.
    self.setPosition(slerpVector(self.position(), target, time().unscaledDelta));
    setSlowMotion(true);
}

void RotateEffectsCamera::circleBomb() {
    GameObject* pivot = RotateAroundControl::ChildRotatePointTransform.get().get();
    if (!pivot) return;
    GameObject& self = gameObject();
    self.setParent(pivot);
    const float t = stepFactor(kWalkingCannonSpeed);
    Transform& tf = self.transform();
    // Rotation in world space; position towards the pivot's own local position.
    tf.setRotation(nlerpRotation(tf.rotation(), pivot->transform().rotation(), t));
    // Read after the reparenting, so the camera's local position is measured from the pivot, while
    // the pivot's own is measured from its parent.
    tf.setLocalPosition(slerpVector(tf.localPosition(), pivot->transform().localPosition(), t));
    showBackButton(true);
    AnimatorCanvasControl::FilmBands();
    AnimatorCanvasControl::AnimPlay = false;
}

void RotateEffectsCamera::circleBoxes() {
    GameObject* pivot = RotateAroundBoxesControl::ChildRotatePointTransform.get().get();
    if (!pivot) return;
    gameObject().setParent(pivot);
    glideWorld(gameObject().transform(), pivot->transform(), stepFactor(kWalkingCannonSpeed));
    showBackButton(true);
    AnimatorCanvasControl::FilmBands();
    AnimatorCanvasControl::AnimPlay = false;
}

void RotateEffectsCamera::glideHomeOnWalkingCannon() {
    GameObject* cannon = WalkingCannonControl::Cannon.get().get();
    GameObject* mount = cannon ? cannon->child(kWalkingCannonCameraChild) : nullptr;
    // Without the cannon or its mount, the back button and AnimPlay also stay as they were.
    if (!mount) return;
    gameObject().setParent(mount);
    if (GameObject* home = pointCamCannon.get().get())
        glideLocal(gameObject().transform(), home->transform(), stepFactor(kWalkingCannonSpeed));
    showBackButton(false);
    AnimatorCanvasControl::AnimPlay = true;
}

// The fixed step shrinks with the time scale, so the number of physics steps per real second stays
// the same. At a factor of 0.1, game time runs at a tenth and each step is a tenth of kNormalStep.
// The factor must be above 0, or the step would have no length.
void RotateEffectsCamera::setSlowMotion(bool on) {
    const float scale = on ? SlowDownFactor : 1.0f;
    Engine::current().setTimeScale(scale);
    Engine::current().setFixedStep(scale * kNormalStep);
}

void RotateEffectsCamera::showBackButton(bool on) {
    if (GameObject* button = ButtonsControl::trButtonBackCamera.get().get()) button->setActive(on);
}

// The share of the remaining way to cover in this step, capped at 1 so that a long step lands on
// the target instead of passing it: k = 4 gives 0.08 for a delta of 0.02, and 1 for a delta of
// 0.3.
float RotateEffectsCamera::stepFactor(float k) const { return std::min(k * time().delta, 1.0f); }

CC_REGISTER_COMPONENT(RotateEffectsCamera) {
    // A value set through this field lasts only until TransformsMoveCamera finds a view point
    // under the root.
    t.field("pointCamRotate", &RotateEffectsCamera::pointCamRotate);
    t.field("StartPosBool", &RotateEffectsCamera::StartPosBool);
    t.field("SlowMotionBool", &RotateEffectsCamera::SlowMotionBool);
    t.field("UpdateChild", &RotateEffectsCamera::UpdateChild);
    t.field("SlowDownFactor", &RotateEffectsCamera::SlowDownFactor);
    t.op("ButtonSlowMoBool", &RotateEffectsCamera::ButtonSlowMoBool);
    t.op("SetStartPosBool", &RotateEffectsCamera::SetStartPosBool);
    t.op("SetSlowMotionBool", &RotateEffectsCamera::SetSlowMotionBool);
}

}  // namespace cc
