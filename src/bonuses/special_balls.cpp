/*
 * Replaces ordinary firing with a timed stream of special balls and switches back afterwards.
 * startStream() only records the request and the ball group; the periodic check() in
 * ControlEnableScripts enables PoolSpecialBalls once the cannon is free. That pool turns the
 * ordinary one off when it is activated, fires from its fixed update, and disables itself when
 * TimerControl::timer is 0, which turns the ordinary pool on again. The two pools sit on the same
 * object and must not fire together.
 */
#include "bonuses/special_balls.h"

#include <spdlog/spdlog.h>

#include "bonuses/bonus_timer.h"
#include "bonuses/fast_fire.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_library.h"
#include "platform/physics/rigid_body.h"
#include "presentation/announcements.h"
#include "presentation/canvas_control.h"
#include "presentation/hud.h"
#include "shooting/boxes_count.h"
#include "shooting/pool_balls.h"
#include "shooting/sphere_control.h"
#include "shooting/update_control.h"

namespace cc {

namespace {
constexpr int kBonusTimerImage = 0;
}  // namespace

// ---------------------------------------------------------------- special-ball pool

void PoolSpecialBalls::onCreate() {
    // The ordinary pool is looked up on this same object; without one, switching it and reporting
    // a win are skipped.
    poolBallsScript = gameObject().getComponent<poolBalls>();
    PoolSpecialBallsScript = this;
    GetPoolSpecialBalls = this;
}

// One shot every 0.5 s of game time, the first at once when the stream first
// starts. The rhythm runs on while the pool is disabled, so a stream started
// again later fires at its first step.
void PoolSpecialBalls::onStart() {
    firing_.start(stepClock(), 0.0);
    // The two parts add up to the interval used at each step: 0.3 + 0.2 = 0.5 s.
    SphereDrop1 = 0.3f;
    SphereDrop2 = 0.2f;
    WaitTime = SphereDrop1;
    WaitTime2 = SphereDrop2;
}

// Ends the firing rhythm itself, not just the current stream. Enabling the pool again does not
// restart it; in this class onStart() does that.
void PoolSpecialBalls::stopCorut() {
    firing_.stop();
    stopAllRoutines();
}

void PoolSpecialBalls::setOrdinaryPool(bool on) {
    if (poolBalls* pool = poolBallsScript.get()) pool->setEnabled(on);
}

void PoolSpecialBalls::onActivate() {
    TextUIcontrol::ChildInt = kStreamLine;
    TextUIcontrol::EnableTextUIFunc(kStreamLine);
    setOrdinaryPool(false);
}

// Runs however the stream was ended, so ordinary firing comes back without the caller having to
// see to it.
void PoolSpecialBalls::onDeactivate() { setOrdinaryPool(true); }

void PoolSpecialBalls::onFrame() {
    if (TimerControl::timer != 0) return;
    // The request is cleared before the pool goes off; otherwise the next check() would enable it
    // again.
    ControlEnableScripts::SpecialBallScriptEnableBool = false;
    setEnabled(false);
}

void PoolSpecialBalls::PoolSpecialBallsFixedUpdate() {
    // shotStart carries a due shot to the code below and is cleared before the group is checked,
    // so a shot that finds no balls is dropped, not saved up.
    if (firing_.take(stepClock(), WaitTime + WaitTime2)) shotStart = true;
    if (!shotStart) return;
    shotStart = false;
    const int index = SpecialBallArrayColors;
    GameObject* group = index >= 0 && static_cast<size_t>(index) < SpecialBall.size()
                            ? SpecialBall[static_cast<size_t>(index)].get()
                            : nullptr;
    if (!group || group->childCount() == 0) {
        spdlog::warn("PoolSpecialBalls: special-ball group {} has no balls to fire", index);
        return;
    }
    // The index carries over when the group changes: left at 7 by a larger group, it starts again
    // at 0 in a group of 5.
    if (static_cast<size_t>(SpecialBallcurrentIndex) >= group->childCount()) SpecialBallcurrentIndex = 0;
    if (GameObject* b = group->child(static_cast<size_t>(SpecialBallcurrentIndex))) {
        // Switching off and on launches the ball afresh even if it is still active from an earlier
        // round.
        b->setActive(false);
        b->setActive(true);
        ++launched_;
    }
    ++SpecialBallcurrentIndex;
    // Balls are reused in order: a group of 3 fires 0, 1, 2 and then 0 again.
    if (static_cast<size_t>(SpecialBallcurrentIndex) >= group->childCount()) SpecialBallcurrentIndex = 0;
    // The ordinary pool, which would stop firing at a win, is off while the stream runs.
    if (BoxesCount::_BoxesCount == 0)
        if (poolBalls* pool = poolBallsScript.get()) pool->WinFunc();
}

// ---------------------------------------------------------------- special ball

void SpecialBallDestructAllBoxes::onContact(const Contact& contact) {
    GameObject* other = contact.object;
    if (!other) return;
    // The layer decides, not the colour tag. The ball is not used up here, so one ball can destroy
    // several boxes.
    if (other->layer() == engine().scenes().project().layerIndex(kBoxLayer)) engine().destroy(other);
}

// ---------------------------------------------------------------- pool switch

void ControlEnableScripts::onStart() {
    tr = &gameObject();
    // Clears a request left from before, so that a level does not begin with a stream nobody asked
    // for in it.
    SpecialBallScriptEnableBool = false;
    // The routine waits a frame before its first check(), by which time the two pool handles below
    // are set.
    startRoutine(ActivateSpecialBalls());
    PoolSpecialBallsScript = gameObject().getComponent<PoolSpecialBalls>();
    poolBallsScript = gameObject().getComponent<poolBalls>();
}

void ControlEnableScripts::RestartCorut() { startRoutine(ActivateSpecialBalls()); }

Routine ControlEnableScripts::ActivateSpecialBalls() {
    co_await NextFrame{};
    for (;;) {
        check();
        // Two waits in a row put the checks 2 x WaitTimer apart: with WaitTimer at 1, a requested
        // stream may start up to about 2 s late.
        co_await WaitSeconds{WaitTimer};
        co_await WaitSeconds{WaitTimer};
    }
}

void ControlEnableScripts::check() {
    PoolSpecialBalls* special = PoolSpecialBallsScript.get().get();
    poolBalls* ordinary = poolBallsScript.get().get();
    // A held cannon (a bomb, the one-colour ball) keeps the stream waiting.
    if (special && SpecialBallScriptEnableBool && SetactiveUpdateControl::UpdateEnableBool) special->setEnabled(true);
    // The special pool is tested first, so it wins if both are enabled; the next line then finds
    // the ordinary pool off and leaves the stream running.
    if (special && ordinary && special->enabled()) ordinary->setEnabled(false);
    if (special && ordinary && ordinary->enabled()) special->setEnabled(false);
    AnimatorCanvasControl::ColorTextCountBalls();
}

void ControlEnableScripts::EnableScriptsFunc() {
    // While EnableChild is set the stream is left alone. Otherwise it is disabled, and
    // onDeactivate() brings the ordinary pool back.
    if (ImagesControl::EnableChild) return;
    if (PoolSpecialBalls* special = PoolSpecialBallsScript.get().get()) special->setEnabled(false);
}

// ---------------------------------------------------------------- button

void DestructAllBallsButton::startStream(int group) {
    // Nothing fires yet: the pool comes on at a later check(). TimerControl::timer must not be 0
    // by then, or the pool would switch itself off again in its next frame.
    ImagesControl::ActivateChildrenObj(kBonusTimerImage, true);
    // Any raised firing rate is reset here, as the fast fire that may have set it is ended below.
    poolBalls::BallsFrequency = poolBalls::kNormalFrequency;
    ControlEnableScripts::SpecialBallScriptEnableBool = true;
    // The group is not checked here; a number outside SpecialBall gives a warning at each due shot
    // and no ball.
    PoolSpecialBalls::SpecialBallArrayColors = group;
    // The stream replaces a running fast fire at once.
    if (FrequencyBallsButton* fast = FrequencyBallsButton::FrequencyBallsButtonScript.get().get())
        fast->setEnabled(false);
    spdlog::info("Bonus: the special-ball stream starts with group {}", group);
}

// The button uses group 0, while a pickup passes the group set in its own field.
void DestructAllBallsButton::StartTimer() { startStream(0); }

// ---------------------------------------------------------------- start effect

void AnimatorStartSpecialBalls::onStart() { AnimationStartSpecialBalls = gameObject().getComponent<Animator>(); }

void AnimatorStartSpecialBalls::AnimatorStartSpecialBallsFunc() {
    // Does nothing if onStart() has not yet run or found no animator.
    if (Animator* a = AnimationStartSpecialBalls.get().get()) a->setTrigger("EnableParticle");
}

}  // namespace cc

using namespace cc;
CC_REGISTER_COMPONENT(PoolSpecialBalls) {
    t.field("SpecialBall", &PoolSpecialBalls::SpecialBall);
    t.field("pointSphere", &PoolSpecialBalls::pointSphere);
    t.field("force", &PoolSpecialBalls::force);
    t.op("stopCorut", &PoolSpecialBalls::stopCorut);
}
CC_REGISTER_COMPONENT(SpecialBallDestructAllBoxes) {
    // The member comes from PooledBall, so its pointer is cast to one of the registered class.
    t.field("launchImpulse", static_cast<float SpecialBallDestructAllBoxes::*>(&PooledBall::launchImpulse));
}
// RestartCorut adds another checking loop; it does not replace one that is still running.
CC_REGISTER_COMPONENT(ControlEnableScripts) {
    t.field("WaitTimer", &ControlEnableScripts::WaitTimer);
    t.op("RestartCorut", &ControlEnableScripts::RestartCorut);
    t.op("EnableScriptsFunc", &ControlEnableScripts::EnableScriptsFunc);
}
CC_REGISTER_COMPONENT(DestructAllBallsButton) { t.op("StartTimer", &DestructAllBallsButton::StartTimer); }
CC_REGISTER_COMPONENT(AnimatorStartSpecialBalls) {
    t.op("AnimatorStartSpecialBallsFunc", &AnimatorStartSpecialBalls::AnimatorStartSpecialBallsOp);
}
