#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/physics_types.h"

namespace cc {

// The physics server: owns the Bullet world and hands out ids for bodies and colliders.
// Nothing outside src/platform/physics sees a Bullet type.
//
// Rules that hold for every call:
// - one thread; ids of destroyed bodies or colliders are refused (warning, no effect);
// - nothing here calls back into game code: step() fills event arrays that the caller dispatches afterwards,
//   so the world may be changed freely between steps (including while those events are dispatched);
// - a body with several solid colliders is one compound; trigger colliders are separate Bullet objects that
//   follow their body after every step; a collider without a body is static.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- world settings
    void setGravity(glm::vec3 gravity);
    glm::vec3 gravity() const;
    // masks[i] holds the layers that layer i collides with (bit j = layer j); kept symmetric here.
    void setLayerCollisionMasks(const std::array<std::uint32_t, kLayerCount>& masks);
    bool layersCollide(int a, int b) const;

    // --- bodies
    // An active body enters the Bullet world, with whatever colliders it has by then, at the next step or query.
    BodyId createBody(const BodySettings& settings, const Pose& pose, bool active = true);
    // Its colliders stay, as static colliders at their current world pose.
    void destroyBody(BodyId body);
    bool isValid(BodyId body) const;
    // An inactive body leaves the world (no collisions, no motion) and loses its velocity and forces.
    void setBodyActive(BodyId body, bool active);
    bool isBodyInWorld(BodyId body) const;

    const BodySettings& bodySettings(BodyId body) const;
    void setMass(BodyId body, float mass);
    void setDrag(BodyId body, float drag);
    void setAngularDrag(BodyId body, float angularDrag);
    void setSleepDelay(BodyId body, float seconds);
    void setDebris(BodyId body, bool debris);
    void setUseGravity(BodyId body, bool useGravity);
    void setKinematic(BodyId body, bool kinematic);
    void setKinematicContacts(BodyId body, bool on);
    void setBodyLayer(BodyId body, int layer);

    Pose bodyPose(BodyId body) const;
    glm::vec3 centerOfMass(BodyId body) const;
    // Puts the body at a pose at once, keeping its velocity (a kinematic body gets no push out of it).
    void teleportBody(BodyId body, const Pose& pose);
    // Kinematic bodies travel to the pose during the next step and push dynamic bodies on the way;
    // a dynamic body is teleported there at the next step. With `overFrame`, a kinematic body
    // travels there evenly over the steps of the coming frame instead (see spreadMoves).
    void moveBody(BodyId body, const Pose& pose, bool overFrame = false);
    // The coming frame runs `steps` physics steps: the moves asked for over a frame are spread
    // over them, so a long frame moves a carrier as smoothly as short ones do.
    void spreadMoves(int steps);

    glm::vec3 velocity(BodyId body) const;
    void setVelocity(BodyId body, glm::vec3 velocity);
    glm::vec3 angularVelocity(BodyId body) const;
    void setAngularVelocity(BodyId body, glm::vec3 velocity);
    void addForce(BodyId body, glm::vec3 force, ForceMode mode);
    void addForceAtPosition(BodyId body, glm::vec3 force, glm::vec3 point, ForceMode mode);
    void addTorque(BodyId body, glm::vec3 torque, ForceMode mode);
    // See computeExplosionForce for the exact rule.
    void addExplosionForce(BodyId body, float strength, glm::vec3 centre, float radius, float upwardsModifier,
                           ForceMode mode);
    bool isSleeping(BodyId body) const;

    void setBodyUserData(BodyId body, void* data);
    void* bodyUserData(BodyId body) const;

    // --- colliders
    // `pose` is relative to the body when `body` is given, else the collider's world pose;
    // `scale` is the world scale of the collider's object.
    ColliderId createCollider(const ColliderSettings& settings, BodyId body, const Pose& pose, glm::vec3 scale,
                              bool active = true);
    void destroyCollider(ColliderId collider);
    bool isValid(ColliderId collider) const;
    // Attach to a body (pose relative to it) or, with a none body, make static (pose in world).
    void setColliderBody(ColliderId collider, BodyId body, const Pose& pose);
    BodyId colliderBody(ColliderId collider) const;

    void setColliderEnabled(ColliderId collider, bool enabled);
    // Follows the collider object's active state; a collider is in the world when enabled, active and, if it
    // has a body, the body is in the world.
    void setColliderActive(ColliderId collider, bool active);
    bool isColliderInWorld(ColliderId collider) const;

    const ColliderSettings& colliderSettings(ColliderId collider) const;
    void setColliderShape(ColliderId collider, const ColliderShape& shape);
    void setColliderTrigger(ColliderId collider, bool isTrigger);
    void setColliderLayer(ColliderId collider, int layer);
    void setColliderPose(ColliderId collider, const Pose& pose, glm::vec3 scale);
    Pose colliderWorldPose(ColliderId collider) const;
    // Creation order of the collider; events are sorted by it.
    std::uint32_t colliderSerial(ColliderId collider) const;

    void setColliderUserData(ColliderId collider, void* data);
    void* colliderUserData(ColliderId collider) const;

    // --- joints
    // A point joint holds a point of body `a` and a point of body `b` together, free to turn about it; the
    // pivots are in each body's own frame (its pose, unscaled). Without `b` the point is held at `pivotB` in the
    // world. The two bodies of a joint do not collide with each other. A joint takes part in the world while
    // each of its bodies does; destroying either body destroys the joint first (its id is refused afterwards).
    JointId createPointJoint(BodyId a, glm::vec3 pivotA, BodyId b, glm::vec3 pivotB);
    void destroyJoint(JointId joint);
    bool isValid(JointId joint) const;
    bool isJointInWorld(JointId joint) const;
    // Where the joint's point is on body `a` now, in the world.
    glm::vec3 jointWorldPivot(JointId joint) const;

    // --- stepping
    // Contacts: a pair of colliders begins touching when its closest points come within 5 mm (or the solver
    // pushed them apart during the step, as for fast bodies' swept contacts), and stops when Bullet drops their
    // last contact point (beyond 2 cm), so resting contacts do not flicker. Bullet's manifold callbacks only
    // take notes during its step; the events are worked out afterwards.
    void step(float dt);
    // Filled by step(), sorted by the colliders' serials (lower serial in `a`), valid until the next step.
    const std::vector<ContactEvent>& contactBegins() const;
    const std::vector<ContactEvent>& contactEnds() const;
    const std::vector<TriggerEvent>& triggerEnters() const;
    const std::vector<TriggerEvent>& triggerExits() const;
    // Dynamic bodies that were awake during the last step (the only ones whose pose may have changed).
    const std::vector<BodyId>& movedBodies() const;
    std::uint64_t stepCount() const;
    // While on, step() sums the thread CPU time of Bullet's own step (benchmarks weigh our code against it).
    void setStepTiming(bool on);
    double bulletSeconds() const;

    // --- queries (see the current poses, also between steps)
    // Enters queued bodies and bounds moved ones, as a query needs; queries call it themselves.
    void prepareQueries();
    std::vector<ColliderId> overlapSphere(glm::vec3 centre, float radius, std::uint32_t layerMask = kAllLayers,
                                          bool includeTriggers = true);
    std::optional<RayHit> rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  std::uint32_t layerMask = kAllLayers, bool ignoreTriggers = false);

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;
    std::size_t jointCount() const;
    // Contact points held for the solver after the last step, over all touching pairs.
    std::size_t contactPointCount() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace cc
