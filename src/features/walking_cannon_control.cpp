#include "features/walking_cannon_control.h"

#include <spdlog/spdlog.h>

#include <glm/gtc/quaternion.hpp>

#include "bonuses/bomb_bonus.h"
#include "bonuses/bonus_stock.h"
#include "bonuses/special_balls.h"
#include "features/moved_walking_cannon.h"
#include "photo/photo_update_control.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/graphic.h"
#include "presentation/camera_effects.h"
#include "presentation/camera_glide.h"
#include "presentation/canvas_control.h"
#include "photo/photo_pool.h"
#include "shooting/ball_pool.h"
#include "shooting/boxes_count.h"
#include "shooting/cannon_ball_control.h"
#include "shooting/level_kind.h"
#include "shooting/moved_cannon.h"
#include "shooting/pool_balls.h"
#include "shooting/update_control.h"

namespace cc {

namespace {
constexpr size_t kCameraParentChild = 5;
constexpr size_t kCameraPointChild = 2;
constexpr size_t kMovedCameraChild = 3;

// Follows child indexes from the outside in, so {1, 0, 7} is child 7 of child 0 of child 1. A null
// at any level carries through to the result.
GameObject* childPath(GameObject* from, std::initializer_list<size_t> path) {
    for (size_t i : path) from = from ? from->child(i) : nullptr;
    return from;
}

void setCanvasTouches(bool on) {
    if (Image* image = CanvasControl::GetImage.get().get()) image->raycastTarget = on;
}

// Both kinds' "normal play runs" flags follow the intro: its readers are the timers and panels of either kind.
void setFiringFlags(bool on) {
    SetactiveUpdateControl::UpdateEnableBool = on;
    SetActiveUpdateControl_PhotoLevel::UpdateEnableBool = on;
}
}  // namespace

// The parts are looked up here because onStart already needs the muzzle for the firing point.
void WalkingCannonControl::onCreate() {
    GameObject* root = &gameObject();
    Body = root->child(1);
    Cannon = childPath(root, {1, 0, 7});
    Wheel = childPath(root, {1, 0, 0, 1});
    GameObject* cannon = Cannon.get().get();
    SperesPosition = childPath(cannon, {4});
    PointCameraCannon = childPath(cannon, {kCameraParentChild, kCameraPointChild});
}

namespace {
// The ordinary pool's behaviour stops and starts the stream; in a level
// without one there is no stream to hold.
void holdStandardStream(bool held) {
    if (!ControlEnableScripts::tr.get()) return;
    if (poolBalls* pool = poolBalls::GetPoolBalls.get().get()) pool->setEnabled(!held);
}

// The photo pool is driven by the photo update-control object.
void holdPhotoStream(bool held) { SetActiveUpdateControl_PhotoLevel::ActivateUpdateControlFunc(!held); }
}  // namespace

const WalkingCannonKind kStandardWalkingCannon{&ButtonsControl::CannonWalkWheelButtons, nullptr, &holdStandardStream,
                                               &poolBalls::kKind, &SetActiveBonusButtons::ButtonCannonWallked};

const WalkingCannonKind kPhotoWalkingCannon{&ButtonsControl::CannonWalkWheelButtons_PhotoLevel, "fffffff",
                                            &holdPhotoStream, &PoolBallsPhotoLevel::kKind,
                                            &SetActiveBonusButtons_PhotoLevel::ButtonCannonWallked};

const WalkingCannonKind& walkingCannonKind() {
    return photoLevelRunning() ? kPhotoWalkingCannon : kStandardWalkingCannon;
}

void WalkingCannonControl::onStart() {
    tr = &gameObject();
    const WalkingCannonKind& kind = walkingCannonKind();
    if (kind.buttonsShownLog) spdlog::debug("{}", kind.buttonsShownLog);
    if (GameObject* b = kind.driveButtons->get().get()) b->setActive(true);
    // The touch surface aims the walking cannon from now on.
    if (GameObject* surface = MovedWalkingCannon::tr.get().get()) {
        if (MovedCannon* standing = surface->getComponent<MovedCannon>()) standing->setEnabled(false);
        if (MovedWalkingCannon* walking = surface->getComponent<MovedWalkingCannon>()) walking->setEnabled(true);
    }
    kind.holdFiring(true);
    RotateAroundCannon = true;
    StartRotateAroundBool = true;
    takeFiringPoint();
    startRoutine(StartRotateAroundWalkingCannon());
}

// The balls leave from the muzzle from now on, in its direction, and so do the
// bonus bomb and the one-colour ball: the launcher stands on the firing point.
void WalkingCannonControl::takeFiringPoint() {
    GameObject* muzzle = SperesPosition.get();
    if (!muzzle) return;
    BombLauncher* launcher = ShotBonus::level();
    if (!launcher) launcher = ShotBonus_PhotoLevel::GetShotBonus_PhotoLevel.get().get();
    GameObject* points[] = {CannonBallControl::PointPoolSpheres.get().get(),
                            launcher ? &launcher->gameObject() : nullptr};
    for (GameObject* point : points) {
        if (!point || point->parent() == muzzle) continue;
        point->setParent(muzzle, false);
        point->transform().setLocalPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    }
}

Routine WalkingCannonControl::StartRotateAroundWalkingCannon() {
    co_await WaitSeconds{1.0f};
    CameraCannon = childPath(Cannon.get().get(), {kCameraParentChild, kMovedCameraChild});
    setFiringFlags(false);
    setCanvasTouches(false);
    MovedWalkingCannon::WorkTouch = false;
    if (UpdateControl1::tr.get())
        if (WalkingCannonUpdates* u = UpdateControl1::GetWalkingCannonUpdates.get().get()) u->setEnabled(true);
    co_await WaitSeconds{1.0f};
    StartRotateAroundBool = false;
    co_await WaitSeconds{1.0f};
    RotateAroundCannon = false;
    MovedWalkingCannon::WorkTouch = true;
    setCanvasTouches(true);
    co_await WaitSeconds{1.0f};
    walkingCannonKind().holdFiring(false);
    setFiringFlags(true);
}

void WalkingCannonControl::onPhysicsStep() {
    if (RotateAroundCannon && StartRotateAroundBool)
        circleCamera();
    else if (RotateAroundCannon)
        settleCamera();
    else
        turnRoot();
}

namespace {
// The camera's walking-cannon point, once the camera rides on this cannon.
GameObject* cameraPointOn(const GameObject* cannon) {
    // The camera rides on this cannon when the point's grandparent is the cannon. Until then the
    // result is null and both camera steps do nothing.
    GameObject* point = RotateEffectsCamera::pointCamCannon.get().get();
    GameObject* parent = point ? point->parent() : nullptr;
    return parent && parent->parent() == cannon ? point : nullptr;
}
}  // namespace

void WalkingCannonControl::circleCamera() {
    GameObject* point = cameraPointOn(Cannon.get().get());
    GameObject* pivot = gameObject().child(0);
    if (!point || !pivot) return;
    const glm::quat turn = glm::angleAxis(glm::radians(kCircleDegreesPerSecond * time().delta), glm::vec3(0, 1, 0));
    Transform& t = point->transform();
    const glm::vec3 centre = pivot->transform().position();
    // The offset from the pivot and the camera's own rotation get the same turn, so the pivot
    // keeps its place in the view.
    t.setPose(centre + turn * (t.position() - centre), turn * t.rotation());
}

// Towards the settled point in its parent's space, and towards no rotation there.
void WalkingCannonControl::settleCamera() {
    GameObject* point = cameraPointOn(Cannon.get().get());
    if (!point) return;
    // A share of the way still left, capped at 1 so that a long step can't overshoot.
    const float k = std::min(kSettleRate * time().delta, 1.0f);
    Transform& t = point->transform();
    t.setLocalPose(slerpVector(t.localPosition(), kSettledCameraPoint, k),
                   glm::slerp(t.localRotation(), glm::quat(1, 0, 0, 0), k));
}

void WalkingCannonControl::turnRoot() {
    Transform& t = transform();
    const glm::quat target = quatFromEulerDegrees({0.0f, kRootYaw, 0.0f});
    // Works as an exact test because the last step below stores the target itself once the angle
    // left is under 0.0001 radians.
    if (t.localRotation() == target) return;
    const float k = std::min(kSettleRate * time().delta, 1.0f);
    // Close enough is there: a rotation set again every step would move the
    // driven body back to where the root has it.
    const glm::quat next = glm::slerp(t.localRotation(), target, k);
    t.setLocalRotation(glm::angle(next * glm::inverse(target)) < 1e-4f ? target : next);
}

// The laser bonus fires from the walking cannon's muzzle.
void WalkingCannonControl::onFrame() {
    takeFiringPoint();
    GameObject* beam = CannonBallControl::LaserCannon.get().get();
    GameObject* anchor = childPath(SperesPosition.get(), {0});
    // The pose is copied each frame, so the beam follows the muzzle's child 0 as the cannon moves
    // and turns.
    if (beam && anchor) beam->transform().setPose(anchor->transform().position(), anchor->transform().rotation());
}

}  // namespace cc

using cc::WalkingCannonControl;
CC_REGISTER_COMPONENT(WalkingCannonControl) {}
