#pragma once

// The physics world's private records; only for the physics module's own sources.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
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
    kObjectKinematicContacts = 32,  // a kinematic body that reports its touches with other kinematic bodies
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
    bool listedMove = false;     // in the world's list of pending moves
    bool moveOverFrame = false;  // waits for spreadMoves to say over how many steps
    int moveStepsLeft = 1;       // steps the pending move of a kinematic body still takes
    bool fresh = false;     // entered the world since the last step: Bullet has no pairs for it yet
    bool entering = false;  // active, waiting to enter the world at the next step or query
    bool awake = true;      // was awake after the last step (its bounds need one last update when it sleeps)
    btTransform pendingMove;
    void* userData = nullptr;
    std::vector<std::uint32_t> joints;  // joint slots that hold this body, on either side
    // In Bullet's world (debris is in the world too, but moved by our own integrator).
    bool inBullet() const { return inWorld && !settings.debris; }
};

// A solid as debris meets it: a box (a box shape as it is, any other shape as its world bounds).
struct DebrisSolid {
    btTransform pose;     // of the box's centre
    btVector3 half;       // half extents
    btVector3 min, max;   // world bounds
    float friction;
    int layer;
    // How its surface moves (a kinematic carrier): the velocity at a point is linear + angular x (point - centre).
    btVector3 linear{0.0f, 0.0f, 0.0f}, angular{0.0f, 0.0f, 0.0f}, centre{0.0f, 0.0f, 0.0f};
};

struct JointRecord {
    std::uint32_t generation = 1;
    bool alive = false;
    std::uint32_t a = kNoSlot, b = kNoSlot;  // body slots; b is kNoSlot for a joint to the world
    std::unique_ptr<btTypedConstraint> constraint;
    bool inWorld = false;
};

// Where a collider lives in the Bullet world: nowhere, as its own object (static colliders and triggers), or
// inside its body's shape.
enum class ColliderPlace { Out, Standalone, Child };

struct ColliderRecord {
    std::uint32_t generation = 1;
    bool alive = false;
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

// A manifold with contact points (Bullet keeps one per pair of touching shapes); which colliders it joins is
// read once, after the step in which it got its first point.
struct ManifoldEntry {
    bool resolved = false;
    bool ignored = false;  // joins something that is not ours (a query probe) or cannot be told apart
    std::uint64_t key = 0;
};

// A pair of colliders near each other, keyed by their serials (lower first). It begins touching when one of its
// manifolds comes close enough, and stops when its last manifold is gone.
struct PairState {
    std::uint32_t a = 0, b = 0;            // collider slots, a has the lower serial
    std::uint32_t epochA = 0, epochB = 0;
    bool trigger = false;
    bool touching = false;
    std::vector<const btPersistentManifold*> manifolds;
};

// Bullet's world, opened up for the contacts its continuous detection makes for fast bodies each step.
class SweptContactWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    const btAlignedObjectArray<btPersistentManifold*>& sweptManifolds() const { return m_predictiveManifolds; }
    void releaseSweptManifolds() { releasePredictiveContacts(); }
};

struct PhysicsWorld::State {
    State();
    ~State();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox, boxSphere;  // outlive the dispatcher that holds them
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<SweptContactWorld> world;

    std::vector<BodyRecord> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::vector<ColliderRecord> colliders;
    std::vector<JointRecord> joints;
    std::vector<std::uint32_t> freeJoints;
    std::size_t liveJoints = 0;
    // By collider slot, kept apart so that reading the contacts of a step stays in cache:
    std::vector<std::uint32_t> serials;  // creation order, never reused
    std::vector<std::uint32_t> epochs;   // grows each time the collider enters the world, so old pairs are not mistaken
    std::vector<std::uint32_t> freeColliders;
    std::uint32_t nextSerial = 1;
    std::size_t liveBodies = 0, liveColliders = 0;

    std::array<std::uint32_t, kLayerCount> layerMasks{};
    float dampingStep = 0.02f;  // the step length the Bullet damping factors are computed for
    bool aabbsStale = true;
    std::uint64_t steps = 0;
    bool stepTiming = false;
    double bulletSeconds = 0.0;

    std::vector<glm::vec3> preStepVelocity;  // by body slot
    // Contact tracking, fed by Bullet's manifold start/end callbacks (which only record) and read after a step.
    std::unordered_map<const btPersistentManifold*, ManifoldEntry> liveManifolds;
    std::vector<const btPersistentManifold*> startedManifolds;
    std::unordered_map<std::uint64_t, PairState> pairs;
    std::vector<std::uint64_t> nearPairs;     // pairs with manifolds that are not touching yet
    std::vector<std::uint64_t> emptiedPairs;  // pairs that lost their last manifold
    std::vector<std::uint64_t> sweptPairs;    // touched through a swept contact only: checked after the next step
    std::vector<ContactEvent> contactBegins, contactEnds;
    std::vector<TriggerEvent> triggerEnters, triggerExits;
    std::vector<BodyId> movedBodies;
    std::vector<std::uint32_t> followers;    // trigger colliders that ride on a body
    std::vector<std::uint32_t> entering;     // bodies to put into the world, in the order they asked
    std::vector<std::uint32_t> debris;       // debris bodies in the world, in the order they entered
    std::vector<std::uint32_t> movesPending;  // bodies moved by code since the last step (some may be done)
    // What debris meets: the solid colliders in the world without a body, and those of the kinematic bodies.
    std::vector<std::uint32_t> staticSolids;
    std::vector<std::uint32_t> kinematicBodies;
    // The static solids as debris meets them, made again only when one comes, goes, moves or changes; the
    // carriers' solids follow them in the same list, made each step.
    std::vector<DebrisSolid> debrisSolids;
    std::size_t debrisStaticCount = 0;
    bool staticSolidsStale = true;

    // records
    BodyRecord* findBody(BodyId id, const char* what);
    const BodyRecord* findBody(BodyId id, const char* what) const;
    ColliderRecord* findCollider(ColliderId id, const char* what);
    const ColliderRecord* findCollider(ColliderId id, const char* what) const;
    BodyId bodyId(std::uint32_t slot) const { return {slot, bodies[slot].generation}; }
    ColliderId colliderId(std::uint32_t slot) const { return {slot, colliders[slot].generation}; }

    // joints: in the Bullet world while each of their bodies is; they leave it before a body does
    void syncJoints(const BodyRecord& b);
    void syncJoint(std::uint32_t slot);
    void removeJoint(std::uint32_t slot);  // out of the world and gone, its bodies told
    void removeJointsOf(BodyRecord& b);
    void takeJointsOut(const BodyRecord& b);

    // membership of the Bullet world
    void syncBody(std::uint32_t slot);        // leave the world at once, or queue to enter it
    // Bodies enter with their finished shape, in a batch before the step (or a query): building an object's
    // components one by one does not churn the broad phase.
    void enterQueuedBodies();
    void syncCollider(std::uint32_t slot);    // enter or leave the world, as its own object or as a body's child
    bool standaloneWanted(const ColliderRecord& c) const;
    void addStandalone(ColliderRecord& c, std::uint32_t slot);
    void removeStandalone(ColliderRecord& c);
    void detachFromBody(std::uint32_t colliderSlot);
    void addBodyToWorld(BodyRecord& b, std::uint32_t slot);
    void removeBodyFromWorld(BodyRecord& b);
    void rebuildBodyShape(BodyRecord& b, std::uint32_t slot);
    void applyMassProps(BodyRecord& b);
    // Puts a body in the world through the broad phase again, after what the pair filter reads has changed.
    void refilter(BodyRecord& b);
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
    void onManifoldStarted(const btPersistentManifold& m);
    void onManifoldEnded(const btPersistentManifold& m);
    void resolveStartedManifolds();
    void findNewTouches();
    void findSweptTouches();
    void findEndedTouches();
    void reportBegin(PairState& p, const btManifoldPoint& point, const btPersistentManifold& m);
    void followBodiesWithTriggers();

    // debris (physics_world_debris.cpp)
    void stepDebris(float dt);
    void overlapDebris(glm::vec3 centre, float radius, std::uint32_t layerMask, std::vector<std::uint32_t>& found) const;
};

btCollisionShape* createBulletShape(const ColliderShape& shape, glm::vec3 scale);
// Points Bullet's global manifold callbacks at the worlds' contact tracking, for as long as the world lives.
void registerManifoldWatcher(PhysicsWorld::State& state);
void unregisterManifoldWatcher(PhysicsWorld::State& state);
float innerRadius(const btCollisionShape& shape);

}  // namespace cc
