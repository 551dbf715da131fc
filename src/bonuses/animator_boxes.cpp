/*
 * Starts an object's animation, counts it among the moving ones and then polls for a freeze.
 * onStart resolves the animator and, for carriers, the bomb's follower before it starts
 * StopAnimCorutine, which applies StopAnim to both at each tick. StopAnim and AnimationIntObjects
 * are shared by the whole class, whereas the handles and the saved follower speed belong to one
 * object.
 */
#include "bonuses/animator_boxes.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/path/path_follower.h"

namespace cc {

// Other code changes the count too, so it is corrected on reading: -2 becomes 0 and 10001 becomes
// 10000, and later additions start from there.
int AnimatorBoxesControl::clampedCount() {
    AnimationIntObjects = std::clamp(AnimationIntObjects.get(), 0, kMaxMovingObjects);
    return AnimationIntObjects;
}

void AnimatorBoxesControl::onCreate() { AnimationIntObjects = 0; }

bool AnimatorBoxesControl::specialBallCarrier() const {
    const std::string& n = gameObject().name();
    return n == "StartSpecialBallsParent" || n == "StartSpecialBallsPhotoLevel";
}

void AnimatorBoxesControl::onStart() {
    GetAnimatorBoxesControl = this;
    // A scene may mark a bomb carrier itself; the special-ball carriers are found by name.
    if (SplineBool || specialBallCarrier()) findBombFollower();
    clampedCount();
    StopAnim = false;
    if (!GetBoxesAnimator) GetBoxesAnimator = gameObject().getComponent<Animator>();
    Animator* animator = GetBoxesAnimator.get();
    if (animator) {
        if (!NameAnimation.empty()) animator->setTrigger(NameAnimation);
        animator->speed = SpeedAnimation;
    }
    // A switched-off animator means the object is meant to stand still: not counted, not frozen.
    if (!animator || !animator->enabled) {
        if (!animator) spdlog::warn("Animation: \"{}\" has no animator to control", gameObject().name());
        setEnabled(false);
        return;
    }
    ++AnimationIntObjects;
    startRoutine(StopAnimCorutine());
    // Such a carrier only brings pickups in; the pickups count themselves.
    if (specialBallCarrier()) --AnimationIntObjects;
}

void AnimatorBoxesControl::findBombFollower() {
    // A flag set by the scene is only a request: it comes back true only when a follower was
    // found, so holdFollower has a saved speed to restore.
    SplineBool = false;
    GameObject* holder = gameObject().child(0);
    // A negative index is ruled out before the cast, which would turn -1 into a huge size_t.
    GameObject* carrier = holder && BombChildInt >= 0 ? holder->child(static_cast<size_t>(BombChildInt)) : nullptr;
    PathFollower* follower = carrier ? carrier->getComponent<PathFollower>() : nullptr;
    if (!follower) return;
    SplineBool = true;
    GetBombSplineFollower = follower;
    StartSpeedBombFollower = follower->followSpeed;
}

void AnimatorBoxesControl::holdFollower(bool frozen) {
    // While not frozen, each poll writes the starting speed again, so a speed set elsewhere lasts
    // only until the next poll.
    if (PathFollower* f = GetBombSplineFollower.get()) f->setFollowSpeed(frozen ? 0.0f : StartSpeedBombFollower);
}

void AnimatorBoxesControl::RestartCorutStopAnimCorutine() { startRoutine(StopAnimCorutine()); }

// A disabled animator holds its pose, so freezing is switching it off until the flag clears.
Routine AnimatorBoxesControl::StopAnimCorutine() {
    for (;;) {
        spdlog::debug("AnimationIntObjects = {}", AnimationIntObjects.get());
        // The wait comes before the flag is read, so a freeze or its end can take hold about 0.2 s
        // late by default.
        co_await WaitSeconds{Wait_02_sec};
        const bool frozen = StopAnim;
        if (Animator* a = GetBoxesAnimator.get()) a->enabled = !frozen;
        if (SplineBool) holdFollower(frozen);
    }
}

}  // namespace cc

using cc::AnimatorBoxesControl;
CC_REGISTER_COMPONENT(AnimatorBoxesControl) {
    t.field("NameAnimation", &AnimatorBoxesControl::NameAnimation);
    t.field("SpeedAnimation", &AnimatorBoxesControl::SpeedAnimation);
    t.field("SplineBool", &AnimatorBoxesControl::SplineBool);
    t.field("Wait_02_sec", &AnimatorBoxesControl::Wait_02_sec);
    t.field("BombChildInt", &AnimatorBoxesControl::BombChildInt);
    t.op("RestartCorutStopAnimCorutine", &AnimatorBoxesControl::RestartCorutStopAnimCorutine);
}
