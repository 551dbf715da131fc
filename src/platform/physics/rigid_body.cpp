/*
 * Ties a component to one body in the physics world, and still works as a plain store of settings
 * while there is no body. Setters write settings_ first and pass the value on once the body
 * exists; onAttach creates the body from whatever has been gathered by then. Poses set on the
 * transform are spotted by comparing its version with seenVersion_, and syncFromTransform carries
 * them over as teleports. Calls that depend on where the body is run that sync first. onDetach
 * undoes the links and clears id_ and system_, which turns the later calls back into plain storage
 * or no-ops.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace cc {

// Fields go through the setters, so scene values get the same clamping as values set from code.
// Those given before onAttach wait in settings_ until createBody takes them.
CC_REGISTER_COMPONENT_AS(RigidBody, "Rigidbody") {
    t.property<float>("mass", &RigidBody::setMass, FieldRange::above(0));
    t.property<float>("drag", &RigidBody::setDrag);
    t.property<float>("angularDrag", &RigidBody::setAngularDrag);
    t.property<bool>("useGravity", &RigidBody::setUseGravity);
    t.property<bool>("isKinematic", &RigidBody::setKinematic);
    t.property<bool>("kinematicContacts", &RigidBody::setKinematicContacts);
    t.property<float>("sleepDelay", &RigidBody::setSleepDelay, FieldRange::atLeast(0));
    t.property<bool>("debris", &RigidBody::setDebris);
}

namespace {
Pose poseOf(const Transform& t) { return Pose{t.position(), t.rotation()}; }
}  // namespace

// Only the settings are copied. The links keep their null defaults, so a copy has no body until
// its own onAttach runs and cannot act on the source's body.
RigidBody::RigidBody(const RigidBody& o) : Component(o), settings_(o.settings_) {}

bool RigidBody::live() const { return system_ && id_; }

void RigidBody::setMass(float m) {
    settings_.mass = m;
    if (live()) {
        system_->world().setMass(id_, m);
        // Read back so that mass() reports what the world holds, should it differ from m.
        settings_.mass = system_->world().bodySettings(id_).mass;
    }
}

void RigidBody::setDrag(float d) {
    // A drag of -0.5 is stored as 0. NaN becomes 0 too, because std::max keeps its first argument
    // when the comparison fails.
    settings_.drag = std::max(0.0f, d);
    if (live()) system_->world().setDrag(id_, settings_.drag);
}

void RigidBody::setAngularDrag(float d) {
    settings_.angularDrag = std::max(0.0f, d);
    if (live()) system_->world().setAngularDrag(id_, settings_.angularDrag);
}

void RigidBody::setSleepDelay(float seconds) {
    settings_.sleepDelay = std::max(0.0f, seconds);
    if (live()) system_->world().setSleepDelay(id_, settings_.sleepDelay);
}

void RigidBody::setDebris(bool on) {
    settings_.debris = on;
    if (live()) system_->world().setDebris(id_, on);
}

void RigidBody::setKinematicContacts(bool on) {
    settings_.kinematicContacts = on;
    if (live()) system_->world().setKinematicContacts(id_, on);
}

void RigidBody::setUseGravity(bool on) {
    settings_.useGravity = on;
    if (live()) system_->world().setUseGravity(id_, on);
}

void RigidBody::setKinematic(bool on) {
    settings_.isKinematic = on;
    if (live()) system_->world().setKinematic(id_, on);
}

glm::vec3 RigidBody::velocity() const { return live() ? system_->world().velocity(id_) : glm::vec3(0.0f); }

// Unlike the settings, a velocity given before the body exists is not remembered.
void RigidBody::setVelocity(const glm::vec3& v) {
    if (live()) system_->world().setVelocity(id_, v);
}

glm::vec3 RigidBody::angularVelocity() const {
    return live() ? system_->world().angularVelocity(id_) : glm::vec3(0.0f);
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    if (live()) system_->world().setAngularVelocity(id_, w);
}

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
    if (live()) system_->world().addForce(id_, force, mode);
}

void RigidBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (!live()) return;
    // The push depends on where the point lies relative to the body, so a pose just set on the
    // transform has to arrive first.
    syncFromTransform();
    system_->world().addForceAtPosition(id_, force, position, mode);
}

void RigidBody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (live()) system_->world().addTorque(id_, torque, mode);
}

void RigidBody::addExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!live()) return;
    syncFromTransform();
    system_->world().addExplosionForce(id_, force, position, radius, upwardsModifier, mode);
}

void RigidBody::movePosition(const glm::vec3& position) {
    if (!live()) return;
    syncFromTransform();
    // A new target starts from the body's present pose, so the half not being set stays put. A
    // later moveRotation reuses the target: after movePosition to (1, 0, 0), it sends that
    // position together with the new rotation instead of cancelling the move.
    if (!hasMoveTarget_) moveTarget_ = system_->world().bodyPose(id_);
    hasMoveTarget_ = true;
    moveTarget_.position = position;
    system_->world().moveBody(id_, moveTarget_, !system_->engine().time().inPhysicsStep);
}

void RigidBody::moveRotation(const glm::quat& rotation) {
    if (!live()) return;
    syncFromTransform();
    if (!hasMoveTarget_) moveTarget_ = system_->world().bodyPose(id_);
    hasMoveTarget_ = true;
    moveTarget_.rotation = glm::normalize(rotation);
    system_->world().moveBody(id_, moveTarget_, !system_->engine().time().inPhysicsStep);
}

glm::vec3 RigidBody::position() const {
    if (!live()) return transform().position();
    // The read may teleport the body: without it, a caller who has just moved the transform would
    // get the old pose back.
    const_cast<RigidBody*>(this)->syncFromTransform();
    return system_->world().bodyPose(id_).position;
}

glm::quat RigidBody::rotation() const {
    if (!live()) return transform().rotation();
    const_cast<RigidBody*>(this)->syncFromTransform();
    return system_->world().bodyPose(id_).rotation;
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    if (!live()) return transform().position();
    const_cast<RigidBody*>(this)->syncFromTransform();
    return system_->world().centerOfMass(id_);
}

bool RigidBody::isSleeping() const { return live() && system_->world().isSleeping(id_); }

void RigidBody::wakeUp() {
    // Writes the linear velocity back unchanged, so the waking rests on what the world's
    // setVelocity does.
    if (live()) system_->world().setVelocity(id_, system_->world().velocity(id_));
}

void RigidBody::onTransformChanged() {
    // The flag keeps the body from being queued again for each further change: three moves before
    // a sync make one entry.
    if (syncQueued_ || !system_) return;
    syncQueued_ = true;
    system_->queueSync(*this);
}

void RigidBody::syncFromTransform() {
    // Equal versions mean there is nothing new. If 7 was seen and the transform is now at 9, one
    // teleport carries the latest pose and 9 becomes the seen version.
    if (!live() || transform_->version() == seenVersion_) return;
    seenVersion_ = transform_->version();
    system_->world().teleportBody(id_, poseOf(*transform_));
    // The target was built on the pose from before the teleport, so the next move call must start
    // again from the new one.
    hasMoveTarget_ = false;
}

void RigidBody::adoptColliders(GameObject& object) {
    // Colliders that have no shape in the world yet are passed over.
    for (Collider* c : object.getComponents<Collider>())
        if (c->system_ && c->id_) c->attachTo(this);
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject& child = *object.child(i);
        if (child.getComponent<RigidBody>()) continue;  // a body of its own owns that branch
        adoptColliders(child);
    }
}

void RigidBody::onAttach() {
    system_ = engine().system<PhysicsSystem>();
    // With system_ left null, live() stays false: setters just store, and onDetach has nothing to
    // undo.
    if (!system_) {
        spdlog::warn("Physics: no physics system, the rigid body of \"{}\" does nothing", gameObject().name());
        return;
    }
    transform_ = &transform();
    settings_.layer = gameObject().layer();
    id_ = system_->world().createBody(settings_, poseOf(transform()), gameObject().activeInHierarchy());
    settings_ = system_->world().bodySettings(id_);
    system_->world().setBodyUserData(id_, this);
    // The body was created at this pose, so the first sync must not teleport it there again.
    seenVersion_ = transform().version();
    system_->addBody(*this);
    transform_->addListener(this);
    // Comes last because the colliders are attached to a body that must already have its id.
    adoptColliders(gameObject());
}

void RigidBody::onActiveChanged(bool activeInHierarchy) {
    if (!live()) return;
    if (activeInHierarchy) {
        // It may have been moved while it was away.
        seenVersion_ = transform().version();
        // Done before setBodyActive, so the body comes back where its object is now and not where
        // it left.
        system_->world().teleportBody(id_, poseOf(transform()));
    }
    hasMoveTarget_ = false;
    system_->world().setBodyActive(id_, activeInHierarchy);
}

// The colliders are released while the body still exists, and from a copy of the list, so the loop
// holds even if attachTo changes colliders_. A second call returns at once, since id_ and system_
// are cleared at the end.
void RigidBody::onDetach() {
    if (!live()) return;
    // The colliders stay, as static ones, unless they are going too.
    for (Collider* c : std::vector<Collider*>(colliders_)) c->attachTo(nullptr);
    system_->world().destroyBody(id_);
    transform_->removeListener(this);
    system_->removeBody(*this);
    id_ = {};
    system_ = nullptr;
}

}  // namespace cc
