#pragma once
// The physics world as an engine system. Each physics step (after the behaviours' physics-step hooks):
//   1. transforms moved by code since the last step reach their bodies and static colliders, layer changes too;
//   2. the world steps by dt;
//   3. bodies that moved write their pose back to their transforms;
//   4. contact and trigger events of the step go to behaviours, in the order of the colliders' creation.
// Contact hooks: once when two colliders begin touching, on both objects (and on the body's object for a child
// collider). Contact::collider / object are the other collider and the other collider's object; normal points
// from the other collider towards this one; relativeVelocity is this side's velocity minus the other's, as they
// were before the step. Trigger hooks: on entry and exit, for the trigger's object and the other object (and
// their bodies' objects). A collider that leaves the world (disabled, deactivated, destroyed) ends its touches
// without an exit hook. Hooks may destroy or deactivate objects: later events of the step skip what is gone.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine_system.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"

namespace cc {

class Collider;
class RigidBody;

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void beforePhysicsSteps(int steps) override;
    void stepPhysics(float dt) override;
    // Last in every frame: Bullet takes what code moved and bounds what the
    // step moved, so a query between frames (autoplay's aim, a test) finds
    // nothing left to update and cannot change how the next step goes.
    void render() override;

    PhysicsWorld& world() { return world_; }
    void setGravity(const glm::vec3& g) { world_.setGravity(g); }
    glm::vec3 gravity() const { return world_.gravity(); }

    // Every collider touching a sphere, in creation order; layerMask bit i = layer i.
    std::vector<Collider*> overlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask = kAllLayers,
                                         bool includeTriggers = true);
    // The first collider along a ray from `origin` (the ray starts outside what it can hit).
    std::optional<RaycastHit> rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::max(),
                                      std::uint32_t layerMask = kAllLayers, bool ignoreTriggers = false);

    // Bookkeeping for the components.
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    // A component whose transform or layer changed: synced before the next step or query.
    void queueSync(RigidBody& body) { changedBodies_.push_back(&body); }
    void queueSync(Collider& collider) { changedColliders_.push_back(&collider); }
    // Bodies and colliders whose changed transform or layer reached the world so far (for tests).
    std::uint64_t syncCount() const { return syncCount_; }
    // Bodies and colliders waiting for the next sync (for tests).
    std::size_t queuedSyncs() const { return changedBodies_.size() + changedColliders_.size(); }
    // While on, the steps sum their thread CPU time, all but the contact and trigger hooks: Bullet's own step
    // and ours around it (syncing poses both ways, debris, contact bookkeeping). For benchmarks.
    void setStepTiming(bool on);
    double bulletSeconds() const { return world_.bulletSeconds(); }
    double aroundBulletSeconds() const { return stepSeconds_ - world_.bulletSeconds(); }

private:
    void applyLayerMatrix();
    void pushTransforms();
    void pullTransforms();
    void dispatchContacts();
    void dispatchTriggers(const std::vector<TriggerEvent>& events, bool enter);

    PhysicsWorld world_;
    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> changedBodies_;
    std::vector<Collider*> changedColliders_;
    std::uint64_t syncCount_ = 0;
    bool stepTiming_ = false;
    double stepSeconds_ = 0.0;
    std::array<std::uint32_t, kLayerCount> layerMasks_{};
    bool layerMasksRead_ = false;
};

// The current engine's physics system, or null when it has none.
PhysicsSystem* currentPhysics();

}  // namespace cc
