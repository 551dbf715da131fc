/*
 * Steers the bird through flags that routines set and the frame hook applies. The path's triggers
 * start routines that stop the follower, wait, and then change speed, direction or animation; the
 * ray can start a turn as well. Each frame the body is turned and raised or lowered according to
 * BirdRotate_180, BirdRotate_0 and BirdStartMove. Routines may overlap, so TriggerStopBool tells
 * an obstacle turn that a perch owns the speed, and IfCannonTouch tells the perch that the model
 * was bumped.
 */
#include "features/spline_bird_control.h"

#include <algorithm>
#include <array>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/path/path_follower.h"
#include "platform/path/spline_path.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace cc {

namespace {
constexpr const char* kFlying = "flying";
constexpr std::array<const char*, 6> kIdleTriggers = {"preen", "watch02", "peck", "sing", "worried", "ruffle"};

// Passes null through, so that lookups can be chained down the tree without a check at each level.
GameObject* childOf(GameObject* o, size_t i) { return o ? o->child(i) : nullptr; }

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    // Returns the target itself for the last step, so the move can't overshoot, and keeps the
    // division below away from a length of 0.
    if (len <= maxStep || len < 1e-6f) return to;
    return from + d / len * maxStep;
}
}  // namespace

std::string SplineBirdControl::checkData() const {
    if (Bird) return {};
    return "SplineBirdControl has no Bird (set \"Bird\" to the bird, child 0 of the bird group)";
}

void SplineBirdControl::onStart() {
    GetSplineComputer = Handle<SplinePath>(gameObject().getComponent<SplinePath>());
    // Without a bird these handles stay empty, and the helpers for speed, direction and animation
    // then do nothing.
    if (GameObject* bird = Bird.get()) {
        GetSplineFollower = Handle<PathFollower>(bird->getComponent<PathFollower>());
        GameObject* model = childOf(bird->child(0), 0);
        GetBirdAnimator = Handle<Animator>(model ? model->getComponent<Animator>() : nullptr);
        BirdGetChild = Handle<GameObject>(bird->child(0));
        BirdPointRay = Handle<GameObject>(childOf(bird->child(0), 1));
    } else {
        spdlog::warn("Birds: \"{}\" has no bird; it does nothing", gameObject().name());
    }
    GameObject* sets = childOf(gameObject().parent(), 0);
    SplinePoint_3_RandomPoints = Handle<GameObject>(childOf(sets, 0));
    SplinePoint_8_RandomPoints = Handle<GameObject>(childOf(sets, 1));
    TriggerStopBool = false;
    IfCannonTouch = false;
    GetVector3 = glm::vec3(0.0f, 0.55f, 0.0f);
}

// The ray goes first, so a change it makes to BirdStartMove moves the body in the same frame.
void SplineBirdControl::onFrame() {
    castObstacleRay();
    turnBody();
    raiseBody();
}

void SplineBirdControl::castObstacleRay() {
    GameObject* point = BirdPointRay.get();
    PhysicsSystem* physics = currentPhysics();
    // A ray of length 0 is off (during a perch).
    if (!point || !physics || !(RayDistance > 0.0f)) return;
    const Transform& t = point->transform();
    const auto hit = physics->rayCast(t.position(), t.forward(), RayDistance, ~(1u << kRayIgnoredLayer), true);
    if (!hit || !hit->collider) return;
    const GameObject& other = hit->collider->gameObject();
    // A bird or the cannon ahead makes the body rise and the floor makes it sink; any other hit,
    // or none, leaves the last choice standing.
    if (other.compareTag("bird") || other.compareTag(CollisionsControl::kCannonTag)) {
        // Every frame the obstacle is seen; the instances all turn the same way.
        startRoutine(RotateIfObstacle());
        BirdStartMove = true;
    } else if (other.compareTag("floor")) {
        BirdStartMove = false;
    }
}

void SplineBirdControl::turnBody() {
    GameObject* body = BirdGetChild.get();
    if (!body) return;
    // The fixed step's length, not the frame's, as the bird has always turned.
    const float factor = time().fixedStep * 1.2f;
    Transform& t = body->transform();
    // Each frame covers a share of the angle still left, 0.024 of it with a fixed step of 0.02 s,
    // so the turn starts fast and eases out. It runs for as long as a routine holds the flag.
    if (BirdRotate_180)
        t.setLocalRotation(glm::slerp(t.localRotation(), quatFromEulerDegrees({0.0f, 180.0f, 0.0f}), factor));
    if (BirdRotate_0)
        t.setLocalRotation(glm::slerp(t.localRotation(), quatFromEulerDegrees({0.0f, 0.0f, 0.0f}), factor));
}

void SplineBirdControl::raiseBody() {
    GameObject* body = BirdGetChild.get();
    if (!body) return;
    Transform& t = body->transform();
    const glm::vec3 to = BirdStartMove ? GetVector3 : glm::vec3(0.0f);
    // At 0.2 units per second the full 0.55 takes 2.75 s. The move ends exactly on the target,
    // after which the pose is no longer written.
    if (t.localPosition() != to) t.setLocalPosition(moveTowards(t.localPosition(), to, time().delta * kRiseRate));
}

float SplineBirdControl::speed() const {
    const PathFollower* f = GetSplineFollower.get();
    return f ? f->followSpeed : 0.0f;
}

void SplineBirdControl::setSpeed(float s) {
    if (PathFollower* f = GetSplineFollower.get()) f->setFollowSpeed(s);
}

// Without a follower the answer is 1, so the routines take their forward branch.
int SplineBirdControl::direction() const {
    const PathFollower* f = GetSplineFollower.get();
    return f ? f->direction() : 1;
}

void SplineBirdControl::setDirection(int d) {
    if (PathFollower* f = GetSplineFollower.get()) f->setDirection(d);
}

void SplineBirdControl::setFlying(bool on) {
    if (Animator* a = GetBirdAnimator.get()) a->setBool(kFlying, on);
}

void SplineBirdControl::setTurnTrigger(bool enabled) {
    if (SplinePath* p = GetSplineComputer.get()) p->setTriggerEnabled(kTurnTriggerGroup, kTurnTrigger, enabled);
}

// The bird stands still while its body turns, and only after the wait does it travel the other
// way. Since the direction changes that late, instances started during the wait still read the old
// one and take the same branch.
Routine SplineBirdControl::RotateIfObstacle() {
    setSpeed(0.0f);
    if (direction() == 1) {
        BirdRotate_180 = true;
        co_await WaitSeconds{Wait_3_5_Sec};
        BirdRotate_180 = false;
        // During a perch the speed stays 0, as the perch sets it again itself; the direction is
        // reversed all the same.
        if (!TriggerStopBool) setSpeed(kTurnedSpeed);
        setDirection(-1);
    } else {
        BirdRotate_0 = true;
        co_await WaitSeconds{Wait_3_5_Sec};
        BirdRotate_0 = false;
        if (!TriggerStopBool) setSpeed(kTurnedSpeed);
        setDirection(1);
    }
}

Routine SplineBirdControl::RandomRotateBirdCorut() {
    const int r = engine().random().range(0, 2);
    const bool back = direction() == -1;
    // A draw of 1 turns a bird flying back and a draw of 0 one flying forward, so either way half
    // the calls do nothing.
    if (!((r == 1 && back) || (r == 0 && !back))) co_return;
    // Stays off through both waits, 7 s in all, so that this trigger can't start a second turn
    // during the first.
    setTurnTrigger(false);
    setSpeed(0.0f);
    // Bound once, so the flag cleared after the wait is the one set here, even if the direction
    // has changed meanwhile.
    bool& turning = back ? BirdRotate_0 : BirdRotate_180;
    turning = true;
    co_await WaitSeconds{Wait_3_5_Sec};
    turning = false;
    setSpeed(kTurnedSpeed);
    setDirection(back ? 1 : -1);
    co_await WaitSeconds{Wait_3_5_Sec};
    setSpeed(kFreeSpeed);
    setTurnTrigger(true);
}

// A perch, taken on half the calls: stop, sink if raised, drop the flying animation, idle for a
// while and fly on. A bump by the cannon on the way skips the landing or the idle animation, but
// not the waits.
Routine SplineBirdControl::RandomChangePointSplinePosition() {
    if (engine().random().range(0, 2) != 1) co_return;
    TriggerStopBool = true;
    // With the ray off, no obstacle turn starts and nothing seen ahead changes BirdStartMove until
    // the perch ends.
    RayDistance = 0.0f;
    setSpeed(0.0f);
    if (BirdStartMove) {
        spdlog::debug("if (BirdStartMove)");
        BirdStartMove = false;
        co_await WaitSeconds{Wait_3_5_Sec};
        // Read after the wait, since the cannon may have bumped the bird while it sank. In that
        // case the flying animation is kept.
        if (!IfCannonTouch) {
            spdlog::debug("if (!IfCannonTouch)");
            Stop();
        }
    } else if (!IfCannonTouch) {
        Stop();
    }
    co_await WaitSeconds{Wait_2_Sec};
    // Uses up the bump. Apart from the start hook the mark is cleared only here, so a bump from
    // before this perch counts too.
    if (IfCannonTouch || BirdStartMove) {
        spdlog::debug("else");
        IfCannonTouch = false;
    } else {
        setSpeed(0.0f);
        RandomBirdAnimations();
    }
    // Whole seconds from 5 to 14, as the upper bound is exclusive.
    co_await WaitSeconds{static_cast<float>(engine().random().range(5, 15))};
    setFlying(true);
    setSpeed(kFreeSpeed);
    RayDistance = kRayAfterPerch;
    // An obstacle turn that ends within this wait still leaves the speed alone.
    co_await WaitSeconds{Wait_3_5_Sec};
    TriggerStopBool = false;
}

void SplineBirdControl::RandomBirdAnimations() {
    // Drawing below the array's size keeps the index valid when triggers are added or removed.
    const int i = engine().random().range(0, static_cast<int>(kIdleTriggers.size()));
    if (Animator* a = GetBirdAnimator.get()) a->setTrigger(kIdleTriggers[static_cast<size_t>(i)]);
}

Routine SplineBirdControl::CorutStartBirdRightAndLeftJump() {
    if (engine().random().range(0, 2) != 1) co_return;
    co_await NextFrame{};
    BirdStartMove = false;
    setSpeed(0.0f);
    setDirection(1);
    // Long enough for the body to sink from its full height, which takes 2.75 s, before the flying
    // animation goes off.
    co_await WaitSeconds{Wait_3_5_Sec};
    setFlying(false);
    co_await WaitSeconds{Wait_1_Sec};
    // Ten hops one second apart, the first five to the right and the other five to the left.
    for (int i = 0; i < 10; ++i) {
        if (Animator* a = GetBirdAnimator.get()) a->setTrigger(i < 5 ? "RightMove" : "LeftMove");
        co_await WaitSeconds{Wait_1_Sec};
    }
    setFlying(true);
    setSpeed(kHopsSpeed);
    co_await WaitSeconds{Wait_1_Sec};
    BirdStartMove = true;
}

// The handle is taken by value because it is used after the first suspension, and it is resolved
// only then, so a set that has gone by that time ends in the warning. The count should match the
// set's children, or some draws find no place.
Routine SplineBirdControl::RandomChangePoint(size_t point, Handle<GameObject> candidates, int count) {
    co_await NextFrame{};
    const int k = engine().random().range(0, count);
    GameObject* set = candidates.get();
    GameObject* place = set ? set->child(static_cast<size_t>(k)) : nullptr;
    SplinePath* path = GetSplineComputer.get();
    if (!place || !path) {
        spdlog::warn("Birds: \"{}\" has no candidate {} for control point {}", gameObject().name(), k, point);
        co_return;
    }
    path->setControlPointWorld(point, place->transform().position());
}

void SplineBirdControl::StartCorutRandomChange_3_PointSplinePosition() {
    // Control points are indexed from 0: the 3 in the name is index 2, and the 8 below is index 7.
    startRoutine(RandomChangePoint(2, SplinePoint_3_RandomPoints, 3));
}
void SplineBirdControl::StartCorutRandomChange_8_PointSplinePosition() {
    startRoutine(RandomChangePoint(7, SplinePoint_8_RandomPoints, 4));
}
void SplineBirdControl::StartCorutRandomChangePointSplinePosition() { startRoutine(RandomChangePointSplinePosition()); }
void SplineBirdControl::StartRandomRotateBirdCorut() { startRoutine(RandomRotateBirdCorut()); }
void SplineBirdControl::StartCorutBirdRightAndLeftJump() { startRoutine(CorutStartBirdRightAndLeftJump()); }

void SplineBirdControl::Stop() {
    setSpeed(0.0f);
    setFlying(false);
}
void SplineBirdControl::TestStopBird() { Stop(); }

// ------------------------------------------------------------------ the model

void CollisionsControl::onStart() {
    // Climbs from the model through body and bird to the group's root, then goes down the other
    // branch to the path. A missing link leaves the handles behind it empty.
    GameObject* body = gameObject().parent();
    GameObject* bird = body ? body->parent() : nullptr;
    GameObject* root = bird ? bird->parent() : nullptr;
    GetSplineFollower = Handle<PathFollower>(bird ? bird->getComponent<PathFollower>() : nullptr);
    GetAnimator = Handle<Animator>(gameObject().getComponent<Animator>());
    GameObject* path = childOf(childOf(root, 1), 1);
    GetSplineBirdControl = Handle<SplineBirdControl>(path ? path->getComponent<SplineBirdControl>() : nullptr);
}

void CollisionsControl::onContact(const Contact& contact) {
    if (!contact.object || !contact.object->compareTag(kCannonTag)) return;
    SplineBirdControl* control = GetSplineBirdControl.get();
    Animator* animator = GetAnimator.get();
    // Set before the control is checked, so the model takes off even without one.
    if (animator) animator->setBool(kFlying, true);
    if (!control) return;
    control->IfCannonTouch = true;
    // Speed and rise change only when the animator is already in "fly"; a contact in another state
    // just sets the bool and leaves the mark for the perch routine.
    if (animator && animator->isCurrentState("fly")) {
        if (PathFollower* f = GetSplineFollower.get()) f->setFollowSpeed(SplineBirdControl::kBumpedSpeed);
        control->BirdStartMove = true;
    }
}

}  // namespace cc

using cc::CollisionsControl;
using cc::SplineBirdControl;
CC_REGISTER_COMPONENT(SplineBirdControl) {
    t.field("Bird", &SplineBirdControl::Bird);
    t.field("RayDistance", &SplineBirdControl::RayDistance);
    t.field("BirdStartMove", &SplineBirdControl::BirdStartMove);
    t.op("StartCorutRandomChange_3_PointSplinePosition",
         &SplineBirdControl::StartCorutRandomChange_3_PointSplinePosition);
    t.op("StartCorutRandomChange_8_PointSplinePosition",
         &SplineBirdControl::StartCorutRandomChange_8_PointSplinePosition);
    t.op("StartCorutRandomChangePointSplinePosition", &SplineBirdControl::StartCorutRandomChangePointSplinePosition);
    t.op("StartRandomRotateBirdCorut", &SplineBirdControl::StartRandomRotateBirdCorut);
    t.op("StartCorutBirdRightAndLeftJump", &SplineBirdControl::StartCorutBirdRightAndLeftJump);
    t.op("Stop", &SplineBirdControl::Stop);
    t.op("TestStopBird", &SplineBirdControl::TestStopBird);
    t.check(&SplineBirdControl::checkData);
}
CC_REGISTER_COMPONENT(CollisionsControl) {}
