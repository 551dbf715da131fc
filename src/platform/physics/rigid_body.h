#pragma once
// A rigid body (registered as "Rigidbody"): its object is moved by the physics world. Colliders on the object
// and below it in the hierarchy (down to another body) are its shape. Scene fields: mass (default 1), drag and
// angularDrag (velocity lost per second, as 1 / (1 + drag * dt) each step), useGravity, isKinematic.
//
// The transform and the body stay in step: moving the transform from code puts the body there at the next
// physics step (keeping its velocity); after each step the body's pose is written back to the transform.
// A body whose object is inactive is out of the world and loses its velocity; whatever velocity it is given
// while coming back (as in an activation hook) is kept.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_types.h"

namespace cc {

class Collider;
class PhysicsSystem;

class RigidBody : public Component, private TransformListener {
public:
    RigidBody() = default;
    RigidBody(const RigidBody& o);
    ~RigidBody() override = default;

    float mass() const { return settings_.mass; }
    void setMass(float m);
    float drag() const { return settings_.drag; }
    void setDrag(float d);
    float angularDrag() const { return settings_.angularDrag; }
    void setAngularDrag(float d);
    float sleepDelay() const { return settings_.sleepDelay; }
    void setSleepDelay(float seconds);
    bool debris() const { return settings_.debris; }
    void setDebris(bool on);
    bool useGravity() const { return settings_.useGravity; }
    void setUseGravity(bool on);
    // A kinematic body is moved by code (movePosition/moveRotation) and pushes dynamic bodies; forces do nothing.
    bool isKinematic() const { return settings_.isKinematic; }
    void setKinematic(bool on);
    // Its touches with other kinematic bodies are reported too (see BodySettings).
    bool kinematicContacts() const { return settings_.kinematicContacts; }
    void setKinematicContacts(bool on);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const glm::vec3& w);

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`: full strength at the centre, falling linearly to nothing at
    // `radius` (see computeExplosionForce for the exact rule).
    void addExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Kinematic bodies travel there during the next step, pushing what is in the way; dynamic bodies jump there.
    void movePosition(const glm::vec3& position);
    void moveRotation(const glm::quat& rotation);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 worldCenterOfMass() const;
    bool isSleeping() const;
    void wakeUp();

    // Engine hooks: join and leave the physics world.
    void onAttach() override;
    void onActiveChanged(bool activeInHierarchy) override;
    void onDetach() override;

    BodyId physicsId() const { return id_; }
    const std::vector<Collider*>& colliders() const { return colliders_; }

private:
    friend class PhysicsSystem;
    friend class Collider;
    bool live() const;
    void onTransformChanged() override;  // queues the body for the next sync
    void syncFromTransform();  // a pose set on the transform by code reaches the body
    void adoptColliders(GameObject& object);

    BodySettings settings_;

    // Runtime links, never copied with the component.
    PhysicsSystem* system_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept for the per-step checks
    BodyId id_;
    std::vector<Collider*> colliders_;
    std::uint64_t seenVersion_ = 0;
    bool hasMoveTarget_ = false;
    Pose moveTarget_;
    std::size_t systemSlot_ = 0;
    bool syncQueued_ = false;
};

}  // namespace cc
