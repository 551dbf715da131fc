/*
 * Captures a tagged ball on trigger entry and rewrites its velocity at each physics step until
 * another ball replaces it or it jumps away. A routine started in onStart switches the zone's
 * collider, particles, animator and sound together and notes when the next switch is due. From
 * that note onAt predicts the state at a later time, while touches tests the volume's geometry
 * alone, so a caller can combine the two to foresee a capture.
 */
#include "features/wind.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace cc {

// Prefers a trigger but falls back to the first collider, which lets checkData tell a missing
// collider from one that is not a trigger.
Collider* Wind::ownTrigger() const {
    Collider* any = nullptr;
    for (Collider* c : gameObject().getComponents<Collider>()) {
        if (c->isTrigger()) return c;
        if (!any) any = c;
    }
    return any;
}

std::string Wind::checkData() const {
    const Collider* c = ownTrigger();
    if (!c) return "Wind zone has no trigger collider on its own object (add a CapsuleCollider with \"isTrigger\": true)";
    if (!c->isTrigger()) return "Wind zone's collider is not a trigger (set \"isTrigger\": true), so no ball could enter it";
    // Written as a negated comparison so that a NaN is rejected along with zero and negatives.
    if (SwitchEnable && !(WaitTime > 0.0f))
        return "Wind zone switches on and off with a WaitTime of " + std::to_string(WaitTime) + " s; it needs more than 0";
    return {};
}

void Wind::onStart() {
    GetCapsuleCollider = Handle<Collider>(ownTrigger());
    GameObject* parent = gameObject().parent();
    GameObject* holder = parent ? parent->child(1) : nullptr;
    GetParticles = Handle<GameObject>(holder ? holder->child(0) : nullptr);
    GetAnimator = Handle<Animator>(parent ? parent->getComponent<Animator>() : nullptr);
    GetAudioSource = Handle<AudioSource>(gameObject().getComponent<AudioSource>());
    if (!GetCapsuleCollider) spdlog::warn("Wind: zone \"{}\" has no trigger volume; it takes no ball", gameObject().name());
    // The starting state follows the collider as the scene set it; a zone without one counts as
    // on.
    on_ = !GetCapsuleCollider || GetCapsuleCollider->enabled();
    RestrtCorutWind();
}

void Wind::RestrtCorutWind() { startRoutine(SetactiveWind()); }

// With a WaitTime of 3 the zone goes off at 3, on at 6, off at 12 and on at 15.
Routine Wind::SetactiveWind() {
    for (;;) {
        nextSwitch_ = time().time + WaitTime;
        co_await WaitSeconds{WaitTime};
        // The flag is read once a pass, before switching off, so clearing it during an off phase
        // still lets the zone come back on.
        if (!SwitchEnable) continue;
        switchZone(false);
        nextSwitch_ = time().time + WaitTime;
        co_await WaitSeconds{WaitTime};
        switchZone(true);
        // This wait and the next pass's first one: on for twice as long as off.
        nextSwitch_ = time().time + 2.0 * WaitTime;
        co_await WaitSeconds{WaitTime};
    }
}

// Affects new captures only: onPhysicsStep does not look at on_, so a ball already caught is still
// carried.
void Wind::switchZone(bool on) {
    on_ = on;
    if (Collider* c = GetCapsuleCollider.get()) c->setEnabled(on);
    if (GameObject* p = GetParticles.get()) p->setActive(on);
    if (Animator* a = GetAnimator.get()) a->enabled = on;
    if (AudioSource* s = GetAudioSource.get()) s->setEnabled(on);
}

bool Wind::onAt(double scaledTime) const {
    // A zero WaitTime would never advance the loop below.
    if (!SwitchEnable || !(WaitTime > 0.0f)) return on_;
    bool on = on_;
    // The step is chosen after the flip. On, with WaitTime 3 and a switch due at 3, asking for 7
    // flips off at 3, on at 6, then stops at 12: on.
    for (double at = nextSwitch_; scaledTime >= at; at += on ? 2.0 * WaitTime : WaitTime) on = !on;
    return on;
}

bool Wind::touches(const glm::vec3& point, float radius) const {
    const Collider* c = GetCapsuleCollider.get();
    if (!c) return false;
    const Transform& t = c->transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    // The point in the collider's own axes, unscaled.
    const glm::vec3 d = glm::inverse(t.rotation()) * (point - t.transformPoint(c->center()));
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
        const int axis = std::clamp(capsule->direction(), 0, 2);
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float r = capsule->radius() * across;
        // The height includes both round ends: height 10 and radius 2 at scale 1 leave a spine of
        // 3 each way. A capsule shorter than its ends becomes a sphere.
        const float half = std::max(0.0f, capsule->height() * scale[axis] * 0.5f - r);
        glm::vec3 spine(0.0f);
        spine[axis] = std::clamp(d[axis], -half, half);
        return glm::length(d - spine) <= r + radius;
    }
    if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
        const glm::vec3 half = box->size() * scale * 0.5f;
        // Clamping gives the box's nearest point; a centre inside the box has distance 0.
        return glm::length(d - glm::clamp(d, -half, half)) <= radius;
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(c))
        return glm::length(d) <= sphere->radius() * std::max({scale.x, scale.y, scale.z}) + radius;
    // Other collider shapes are reported as not touched.
    return false;
}

void Wind::onTriggerEnter(Collider& other) {
    GameObject& ball = other.gameObject();
    if (ball.tag() != kBallTag) return;
    // The earlier ball, if any, goes back to plain physics.
    IfEnterTrigger = true;
    BallObject = Handle<GameObject>(&ball);
    RigidBody* body = other.attachedRigidbody();
    rb = Handle<RigidBody>(body ? body : ball.getComponent<RigidBody>());
    // Keeps the new ball's first step from being compared with the place expected of the previous
    // one.
    carrying_ = false;
}

void Wind::onPhysicsStep() {
    if (!IfEnterTrigger) return;
    RigidBody* body = rb.get();
    GameObject* ball = BallObject.get();
    if (!body || !ball) return;
    const glm::vec3 at = ball->transform().position();
    // A pooled ball fired again from the cannon obeys the cannon, not the wind
    // it once met.
    if (carrying_ && glm::distance(at, carriedTo_) > kRelaunchJump + glm::length(Vector3Direction) * time().delta) {
        // At 20 units a second and a delta of 0.02 s, more than 1 + 0.4 units off the expected
        // place lets go. The emptied handles make later steps return early, although
        // IfEnterTrigger stays set.
        BallObject.reset();
        rb.reset();
        carrying_ = false;
        return;
    }
    // Set anew at each step, so gravity or a collision cannot build up a lasting change of course.
    body->setVelocity(Vector3Direction);
    carriedTo_ = at + Vector3Direction * time().delta;
    carrying_ = true;
}

}  // namespace cc

using cc::Wind;
CC_REGISTER_COMPONENT(Wind) {
    t.field("Vector3Direction", &Wind::Vector3Direction);
    t.field("WaitTime", &Wind::WaitTime);
    t.field("SwitchEnable", &Wind::SwitchEnable);
    t.op("RestrtCorutWind", &Wind::RestrtCorutWind);
    t.check(&Wind::checkData);
}
