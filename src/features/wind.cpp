/*
 * Drives a captured ball at a set velocity while a routine switches the zone off and on.
 * onTriggerEnter notes the ball, and onPhysicsStep then rewrites its velocity step by step until
 * another ball enters or this one jumps away. SetactiveWind keeps the rhythm: it flips the parts
 * through switchZone and leaves on_ and nextSwitch_ behind, from which onAt works out the state at
 * a later time. volume and touches supply the geometry for foreseeing a flight.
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

Collider* Wind::ownTrigger() const {
    Collider* any = nullptr;
    for (Collider* c : gameObject().getComponents<Collider>()) {
        if (c->isTrigger()) return c;
        // Kept as a fallback so that checkData can tell a collider that is not a trigger from no
        // collider at all.
        if (!any) any = c;
    }
    return any;
}

std::string Wind::checkData() const {
    const Collider* c = ownTrigger();
    if (!c) return "Wind zone has no trigger collider on its own object (add a CapsuleCollider with \"isTrigger\": true)";
    if (!c->isTrigger()) return "Wind zone's collider is not a trigger (set \"isTrigger\": true), so no ball could enter it";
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
    on_ = !GetCapsuleCollider || GetCapsuleCollider->enabled();
    RestrtCorutWind();
}

void Wind::RestrtCorutWind() { startRoutine(SetactiveWind()); }

// With a WaitTime of 2 started at 0, the zone goes off at 2, on at 4, off at 8 and on at 10. While
// SwitchEnable is false the loop just keeps waiting, so setting it later takes effect when the
// current wait ends.
Routine Wind::SetactiveWind() {
    for (;;) {
        nextSwitch_ = time().time + WaitTime;
        co_await WaitSeconds{WaitTime};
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

// The zone's own object stays active, so a ball captured earlier is still driven while the zone is
// off.
void Wind::switchZone(bool on) {
    on_ = on;
    if (Collider* c = GetCapsuleCollider.get()) c->setEnabled(on);
    if (GameObject* p = GetParticles.get()) p->setActive(on);
    if (Animator* a = GetAnimator.get()) a->enabled = on;
    if (AudioSource* s = GetAudioSource.get()) s->setEnabled(on);
}

bool Wind::onAt(double scaledTime) const {
    // Without a positive WaitTime the loop below would never advance.
    if (!SwitchEnable || !(WaitTime > 0.0f)) return on_;
    bool on = on_;
    // Replays the coming switches; the step is chosen after the flip, by the new state. With
    // WaitTime 2, on now and nextSwitch_ 8, a query for 11 passes off at 8 and on at 10, stops
    // before 14 and answers on.
    for (double at = nextSwitch_; scaledTime >= at; at += on ? 2.0 * WaitTime : WaitTime) on = !on;
    return on;
}

WindVolume Wind::volume() const {
    WindVolume v;
    const Collider* c = GetCapsuleCollider.get();
    if (!c) return v;
    const Transform& t = c->transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    v.toLocal = glm::inverse(t.rotation());
    v.centre = t.transformPoint(c->center());
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
        v.shape = WindVolume::Shape::Capsule;
        v.axis = std::clamp(capsule->direction(), 0, 2);
        // The wider cross scale sets the radius. Along y with radius 0.5, height 4 and scale (2,
        // 3, 1), the radius is 1, the half spine 6 - 1 = 5 and the reach 6.
        const float across = std::max(scale[(v.axis + 1) % 3], scale[(v.axis + 2) % 3]);
        v.radius = capsule->radius() * across;
        // A capsule no longer than its two caps becomes a sphere.
        v.spineHalf = std::max(0.0f, capsule->height() * scale[v.axis] * 0.5f - v.radius);
        v.reach = v.spineHalf + v.radius;
    } else if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
        v.shape = WindVolume::Shape::Box;
        v.half = box->size() * scale * 0.5f;
        v.reach = glm::length(v.half);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
        v.shape = WindVolume::Shape::Sphere;
        v.radius = sphere->radius() * std::max({scale.x, scale.y, scale.z});
        v.reach = v.radius;
    }
    return v;
}

bool WindVolume::touches(const glm::vec3& point, float ballRadius) const {
    if (shape == Shape::None) return false;
    // Far outside its bounding sphere (with room for rounding): no need to turn the point into its axes.
    const glm::vec3 off = point - centre;
    const float within = reach + ballRadius + 0.01f;
    if (glm::dot(off, off) > within * within) return false;
    // The point in the collider's own axes, unscaled.
    const glm::vec3 d = toLocal * off;
    switch (shape) {
        case Shape::Capsule: {
            glm::vec3 spine(0.0f);
            spine[axis] = std::clamp(d[axis], -spineHalf, spineHalf);
            return glm::length(d - spine) <= radius + ballRadius;
        }
        // The clamp gives the box's nearest point, which is the ball's centre itself when that
        // lies inside, so the distance is then 0.
        case Shape::Box: return glm::length(d - glm::clamp(d, -half, half)) <= ballRadius;
        case Shape::Sphere: return glm::length(d) <= radius + ballRadius;
        case Shape::None: break;
    }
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
    // carriedTo_ still belongs to the previous ball; measured against it, the new one could look
    // relaunched and be let go at once.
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
        // At 10 units a second and a step of 0.02 s the allowance is 1 + 0.2 = 1.2 units. The
        // velocity is left untouched here, and the emptied handles make later steps return early
        // until a new ball enters.
        BallObject.reset();
        rb.reset();
        carrying_ = false;
        return;
    }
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
