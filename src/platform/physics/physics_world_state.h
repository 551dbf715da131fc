#pragma once

// The physics world's private records; only for the physics module's own sources.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_world.h"

namespace cc {

constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

// Bits kept in btCollisionObject::userIndex2, read by the pair filter and the event collection.
enum ObjectBits : int {
    kObjectIsBody = 1,       // userIndex is a body slot (else a collider slot)
    kObjectHasBody = 2,      // moves with a body (bodies, and triggers that follow one)
    kObjectDynamic = 4,      // a dynamic body
    kObjectTrigger = 8,      // a trigger collider
    kObjectCompound = 16,    // a body whose shape is a compound (children map to colliders)
};

struct BodyRecord {
    std::uint32_t generation = 1;
    bool alive = false;
    BodySettings settings;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // used when the body has more than one solid child, or an offset
    std::unique_ptr<btEmptyShape> emptyShape;   // used when it has none
    std::vector<std::uint32_t> colliders;       // attached collider slots, in attach order
    std::vector<std::uint32_t> childColliders;  // compound child index (or the single shape) -> collider slot
    bool active = true;
    bool inWorld = false;
    bool hasPendingMove = false;
    btTransform pendingMove;
    void* userData = nullptr;
};

// Where a collider lives in the Bullet world: nowhere, as its own object (static colliders and triggers), or
// inside its body's shape.
enum class ColliderPlace { Out, Standalone, Child };

struct ColliderRecord {
    std::uint32_t generation = 1;
    bool alive = false;
    std::uint32_t serial = 0;
    std::uint32_t epoch = 0;  // grows each time the collider enters the world, so old pairs are not mistaken
    ColliderSettings settings;
    Pose pose;                 // relative to the body, or in world when static
    glm::vec3 scale{1.0f};
    std::uint32_t body = kNoSlot;
    bool active = true;
    ColliderPlace place = ColliderPlace::Out;
    bool moved = false;        // a static collider that has been moved: treated as animated from then on
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static and trigger colliders only
    void* userData = nullptr;
};

// A pair of colliders touching after a step, keyed by their serials (lower first).
struct TouchingPair {
    std::uint64_t key = 0;
    std::uint32_t a = 0, b = 0;            // collider slots, a has the lower serial
    std::uint32_t epochA = 0, epochB = 0;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};                // from b towards a
    bool trigger = false;
};

struct PhysicsWorld::State {
    State();
    ~State();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<BodyRecord> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::vector<ColliderRecord> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::uint32_t nextSerial = 1;
    std::size_t liveBodies = 0, liveColliders = 0;

    std::array<std::uint32_t, kLayerCount> layerMasks{};
    float dampingStep = 0.02f;  // the step length the Bullet damping factors are computed for
    bool aabbsStale = true;
    std::uint64_t steps = 0;

    std::vector<glm::vec3> preStepVelocity;  // by body slot
    std::vector<TouchingPair> touching;      // sorted by key
    std::vector<TouchingPair> candidates;
    std::vector<TouchingPair> nextTouching;
    std::vector<ContactEvent> contactBegins, contactEnds;
    std::vector<TriggerEvent> triggerEnters, triggerExits;
    std::vector<BodyId> movedBodies;
    std::vector<std::uint32_t> followers;    // trigger colliders that ride on a body

    // records
    BodyRecord* findBody(BodyId id, const char* what);
    const BodyRecord* findBody(BodyId id, const char* what) const;
    ColliderRecord* findCollider(ColliderId id, const char* what);
    const ColliderRecord* findCollider(ColliderId id, const char* what) const;
    BodyId bodyId(std::uint32_t slot) const { return {slot, bodies[slot].generation}; }
    ColliderId colliderId(std::uint32_t slot) const { return {slot, colliders[slot].generation}; }

    // membership of the Bullet world
    void syncBody(std::uint32_t slot);        // rebuild shape, mass and flags, and (re)enter or leave the world
    void syncCollider(std::uint32_t slot);    // enter or leave the world, as its own object or as a body's child
    bool standaloneWanted(const ColliderRecord& c) const;
    void addStandalone(ColliderRecord& c, std::uint32_t slot);
    void removeStandalone(ColliderRecord& c);
    void detachFromBody(std::uint32_t colliderSlot);
    void addBodyToWorld(BodyRecord& b, std::uint32_t slot);
    void removeBodyFromWorld(BodyRecord& b);
    void rebuildBodyShape(BodyRecord& b, std::uint32_t slot);
    void applyMassProps(BodyRecord& b);
    void applyDamping(BodyRecord& b);
    int objectBits(const ColliderRecord& c) const;
    btTransform colliderLocalTransform(const ColliderRecord& c) const;  // pose with the centre offset
    btTransform colliderWorldTransform(const ColliderRecord& c) const;
    void rebuildColliderShape(ColliderRecord& c);
    void wake(btRigidBody& body);

    // stepping
    std::uint32_t resolveCollider(const btCollisionObject& o, int childIndex) const;
    void applyPendingMoves();
    void capturePreStepVelocities();
    void collectMovedBodies();
    void collectTouchingPairs();
    void diffTouchingPairs();
    void followBodiesWithTriggers();
};

btCollisionShape* createBulletShape(const ColliderShape& shape, glm::vec3 scale);
float innerRadius(const btCollisionShape& shape);

}  // namespace cc
