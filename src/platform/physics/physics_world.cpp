/*
 * Keeps the bodies and colliders of a Bullet world in slot arrays and translates calls by id into
 * changes to Bullet's objects. A solid collider on a body becomes part of that body's shape, while
 * triggers and colliders without a body are collision objects of their own, called standalone
 * here. Most setters store the new setting and then call syncBody, syncCollider, rebuildBodyShape
 * or applyMassProps to bring Bullet in line with it. Bodies enter the world through a queue but
 * leave it at once. Debris bodies have a btRigidBody too, yet are kept in a separate list and not
 * added to Bullet's world.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/explosion_force.h"
#include "platform/physics/physics_world_state.h"
#include "platform/physics/sphere_box_contact.h"

namespace cc {

namespace {

// Given to bodies and standalone colliders alike. Bullet by default multiplies the two values of a
// pair, so two such surfaces meet with 0.6 * 0.6 = 0.36.
constexpr float kFriction = 0.6f;
// Bullet's own sleep thresholds (0.8 m/s) would freeze slowly rolling balls; these are closer to what players
// expect from a game engine.
constexpr float kLinearSleep = 0.1f;
constexpr float kAngularSleep = 0.1f;
// Bullet takes a mass of zero to mean a static body, so dynamic masses are kept just above it.
constexpr float kMinMass = 1e-7f;

// The shift is done unsigned because layer 31 lands on the sign bit of the int Bullet wants. Layer
// 3 gives 8.
int layerBit(int layer) { return static_cast<int>(1u << static_cast<unsigned>(std::clamp(layer, 0, kLayerCount - 1))); }

// An out-of-range layer becomes 0, not the nearest valid one. Stored layers pass through here
// because they index layerMasks directly.
int clampLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        spdlog::warn("Physics: layer {} is outside 0..31, using 0", layer);
        return 0;
    }
    return layer;
}

// The absolute value matters because q and -q are the same rotation. The limits accept an offset
// below about 1e-6 and a turn below about 0.0028 rad (0.16 degrees), so rounding does not cost a
// body its simple shape.
bool isIdentity(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return t.getOrigin().length2() < 1e-12f && std::fabs(q.w()) > 1.0f - 1e-6f;
}

// Pairs reach the narrow phase only when something can report them: a dynamic body, a trigger that rides on a
// body (kinematic or dynamic), or two kinematic bodies of which one asks; the layer matrix has the first word.
// A body's own triggers never report it.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld::State& state) : state_(state) {}

    // Bullet asks this when two bounds begin to overlap and keeps the answer with the pair. A
    // change to the layer, the kind of body or the kinematic-contacts setting therefore has to
    // send the object through the broad phase again, as refilter does.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int b0 = o0->getUserIndex2();
        const int b1 = o1->getUserIndex2();
        const int either = b0 | b1;
        // Both objects must be bodies themselves, but one asking for kinematic contacts is enough.
        // A standalone trigger lacks kObjectIsBody and is judged by the trigger rule below.
        const bool kinematicPair = (b0 & b1 & kObjectIsBody) && (either & kObjectKinematicContacts);
        // The bits of both sides are combined, so the trigger and the body may be on different
        // sides: a static trigger against a kinematic body passes, a static trigger against a
        // static collider does not.
        const bool reportable =
            (either & kObjectDynamic) || ((either & kObjectTrigger) && (either & kObjectHasBody)) || kinematicPair;
        if (!reportable) return false;
        // Objects without an owner cannot share one. Otherwise the pair is refused when both
        // belong to the same body, for example a body and the trigger riding on it.
        const std::uint32_t owner0 = ownerBody(o0, b0);
        return owner0 == kNoSlot || owner0 != ownerBody(o1, b1);
    }

private:
    std::uint32_t ownerBody(const btCollisionObject* o, int bits) const {
        // The user index is a body slot for a body and a collider slot for a standalone collider,
        // so the bits must be looked at before it is used as either.
        const auto slot = static_cast<std::uint32_t>(o->getUserIndex());
        if (bits & kObjectIsBody) return slot;
        return state_.colliders[slot].body;
    }

    const PhysicsWorld::State& state_;
};

float bulletDamping(float perSecond, float step) {
    // Game engines scale velocity by 1 / (1 + drag * dt) each step; Bullet by (1 - d)^dt. Match them at this step.
    if (perSecond <= 0.0f || step <= 0.0f) return 0.0f;
    const float factor = 1.0f / (1.0f + perSecond * step);
    // Example: drag 1 at a step of 0.02 s gives factor 1 / 1.02 = 0.9804, and 0.9804^50 = 0.3715,
    // so the result is 0.6285. Bullet then scales by 0.3715^0.02 = 0.9804 each step, as wanted.
    // The match holds only for this step length.
    return std::clamp(1.0f - std::pow(factor, 1.0f / step), 0.0f, 1.0f);
}

}  // namespace

// ---------------------------------------------------------------- state

PhysicsWorld::State::State() {
    // Bullet's world keeps plain pointers to these parts and owns none of them, so they are
    // created first and must outlive it; the destructor drops the world explicitly.
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    // Balls against boxes are most of a level's contacts: the direct sphere-box test, not the general convex one,
    // with one point a pair.
    sphereBox = std::make_unique<SphereBoxCreateFunc>();
    boxSphere = std::make_unique<SphereBoxCreateFunc>();
    // Bullet looks algorithms up by the ordered pair of shape types, so box against sphere needs
    // its own entry, told that its arguments come the other way round.
    boxSphere->m_swapped = true;
    dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox.get());
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<SweptContactWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    world->setGravity(btVector3(0.0f, -kGravity, 0.0f));
    // Each island is solved on its own rather than gathered into batches: the same results (islands share no
    // bodies), with less bookkeeping for a level's many lone balls and pieces.
    world->getSolverInfo().m_minimumSolverBatchSize = 0;
    // Sleeping and static objects keep their bounds; whatever moves them here updates them (see
    // collectMovedBodies for the bodies that just fell asleep).
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<PairFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Until setLayerCollisionMasks is called, every layer meets every other.
    layerMasks.fill(kAllLayers);
    registerManifoldWatcher(*this);
}

PhysicsWorld::State::~State() {
    // Bullet's world walks its objects when it goes, so they leave it first; joints before the bodies they hold.
    for (JointRecord& j : joints)
        if (j.inWorld) world->removeConstraint(j.constraint.get());
    joints.clear();
    for (ColliderRecord& c : colliders)
        if (c.place == ColliderPlace::Standalone) world->removeCollisionObject(c.object.get());
    for (BodyRecord& b : bodies)
        if (b.inBullet()) world->removeRigidBody(b.body.get());
    // The world goes here rather than with the other members, so the dispatcher, broad phase,
    // solver and pair filter it points to are still alive.
    world.reset();
    unregisterManifoldWatcher(*this);
}

// Shared gate for calls by id: the slot must exist, be in use and carry the same generation,
// otherwise a warning names the call and null comes back. The pointer leads into the bodies array,
// so do not keep it across createBody, which may grow the array and move the records.
BodyRecord* PhysicsWorld::State::findBody(BodyId id, const char* what) {
    if (id.slot < bodies.size() && bodies[id.slot].alive && bodies[id.slot].generation == id.generation)
        return &bodies[id.slot];
    spdlog::warn("Physics: {} on a body that no longer exists", what);
    return nullptr;
}

const BodyRecord* PhysicsWorld::State::findBody(BodyId id, const char* what) const {
    // The cast only lets both versions share one lookup; nothing is modified.
    return const_cast<State*>(this)->findBody(id, what);
}

ColliderRecord* PhysicsWorld::State::findCollider(ColliderId id, const char* what) {
    if (id.slot < colliders.size() && colliders[id.slot].alive && colliders[id.slot].generation == id.generation)
        return &colliders[id.slot];
    spdlog::warn("Physics: {} on a collider that no longer exists", what);
    return nullptr;
}

const ColliderRecord* PhysicsWorld::State::findCollider(ColliderId id, const char* what) const {
    return const_cast<State*>(this)->findCollider(id, what);
}

// Forced, so it also restarts the idle time of a kinematic body. Bullet keeps DISABLE_DEACTIVATION
// through this call, so a kinematic body still never falls asleep.
void PhysicsWorld::State::wake(btRigidBody& body) { body.activate(true); }

// Converted for dampingStep, so the damping has to be applied again if that step length changes.
void PhysicsWorld::State::applyDamping(BodyRecord& b) {
    b.body->setDamping(bulletDamping(b.settings.drag, dampingStep), bulletDamping(b.settings.angularDrag, dampingStep));
}

// Derives much more than the mass from the settings: kinematic flag, sleep rule, continuous
// detection, gravity, damping and the filter bits. Call it after any of these settings or the
// shape changes. The body must already have its new shape, and b.compound must match it, because
// inertia and bits are read from them.
void PhysicsWorld::State::applyMassProps(BodyRecord& b) {
    btRigidBody& body = *b.body;
    const BodySettings& s = b.settings;
    const int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                   btCollisionObject::CF_KINEMATIC_OBJECT);
    btCollisionShape* shape = body.getCollisionShape();
    if (s.isKinematic) {
        body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));  // also marks it static; put kinematic back below
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body must stay awake, or Bullet would stop following the moves that code
        // gives it.
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setCcdMotionThreshold(0.0f);
    } else {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        // Bullet's empty shape cannot compute an inertia. A solid ball has 2/5 * m * r^2, which
        // for r = 0.5 is 0.1 * m, so a body without solid colliders can still be turned by
        // torques.
        if (shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
            inertia.setValue(0.1f * s.mass, 0.1f * s.mass, 0.1f * s.mass);  // a half-unit ball's
        else
            shape->calculateLocalInertia(s.mass, inertia);
        body.setCollisionFlags(flags);
        body.setMassProps(s.mass, inertia);
        body.updateInertiaTensor();
        // Only the state left over from being kinematic is replaced, so changing the mass of a
        // sleeping body does not wake it.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        // Continuous detection switches on only when a body moves more than its own inner radius in one step.
        const float radius = shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE ? 0.0f : innerRadius(*shape);
        // With an inner radius of 0.5, Bullet sweeps a ball of radius 0.25 once the body moves
        // more than 0.5 in a step. A threshold of 0, as for the empty shape, switches the sweep
        // off.
        body.setCcdMotionThreshold(radius);
        body.setCcdSweptSphereRadius(0.5f * radius);
    }
    if (!s.useGravity || s.isKinematic) {
        // Without this flag Bullet would give the body the world's gravity again whenever it is
        // added to the world or the world's gravity changes.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    } else {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet stores gravity as a force worked out from the body's mass, so this has to follow
        // setMassProps.
        body.setGravity(world->getGravity());
    }
    applyDamping(b);
    int bits = kObjectIsBody | kObjectHasBody;
    // The wish for kinematic contacts counts only while the body is kinematic; a dynamic body
    // reports its touches anyway.
    if (!s.isKinematic) bits |= kObjectDynamic;
    else if (s.kinematicContacts) bits |= kObjectKinematicContacts;
    if (b.compound && body.getCollisionShape() == b.compound.get()) bits |= kObjectCompound;
    body.setUserIndex2(bits);
}

// Relative to the body for a collider that has one, and in world space for one that has none. The
// centre is given before scaling: (0, 1, 0) at scale 2 becomes an offset of (0, 2, 0), which the
// pose then rotates. The scale itself is built into the shape.
btTransform PhysicsWorld::State::colliderLocalTransform(const ColliderRecord& c) const {
    return toBt(c.pose) * btTransform(btQuaternion::getIdentity(), toBt(c.settings.shape.center * c.scale));
}

btTransform PhysicsWorld::State::colliderWorldTransform(const ColliderRecord& c) const {
    if (c.body == kNoSlot) return colliderLocalTransform(c);
    return bodies[c.body].body->getWorldTransform() * colliderLocalTransform(c);
}

// Chooses the simplest shape for the body's enabled, active, solid colliders: the empty shape for
// none, the collider's own shape for a single one without offset, and a compound otherwise. Along
// the way it updates each collider's place, and when the shape really changes it refreshes mass
// properties, cached pairs and bounds.
void PhysicsWorld::State::rebuildBodyShape(BodyRecord& b, std::uint32_t slot) {
    (void)slot;
    std::vector<std::uint32_t> children;
    for (std::uint32_t c : b.colliders) {
        const ColliderRecord& r = colliders[c];
        if (r.alive && r.settings.enabled && r.active && !r.settings.isTrigger) children.push_back(c);
    }
    // Switching a collider on or off often leaves the shape as it was (an object shown again).
    if (!b.compound && b.childColliders == children) {
        for (std::uint32_t c : b.colliders) {
            ColliderRecord& r = colliders[c];
            if (r.place == ColliderPlace::Standalone) continue;
            const bool child = b.inWorld && std::find(children.begin(), children.end(), c) != children.end();
            // A collider that newly joins gets a new epoch, so touches from an earlier stay do not
            // carry over. One that was already a child keeps its epoch and its touches.
            if (child && r.place != ColliderPlace::Child) ++epochs[c];
            r.place = child ? ColliderPlace::Child : ColliderPlace::Out;
        }
        const btCollisionShape* current = b.body->getCollisionShape();
        // The same list of children is not enough: a child may have a new shape or may have moved
        // off the body's origin. Only when Bullet already holds exactly the right shape is there
        // nothing more to do.
        if (children.empty() ? current == b.emptyShape.get()
                             : children.size() == 1 && current == colliders[children[0]].shape.get() &&
                                   isIdentity(colliderLocalTransform(colliders[children[0]])))
            return;
    }
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;
    if (children.empty()) {
        shape = b.emptyShape.get();
    } else if (children.size() == 1 && isIdentity(colliderLocalTransform(colliders[children[0]]))) {
        // Used directly, without a compound around it, so Bullet picks its algorithm by the real
        // shape type, such as the sphere-box test registered above.
        shape = colliders[children[0]].shape.get();
    } else {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
        for (std::uint32_t c : children)
            compound->addChildShape(colliderLocalTransform(colliders[c]), colliders[c].shape.get());
        shape = compound.get();
    }
    b.body->setCollisionShape(shape);
    b.compound = std::move(compound);  // the previous compound goes only after the body stopped using it
    b.childColliders = std::move(children);
    // Needs the shape and b.compound set above, since both the inertia and the compound bit depend
    // on them.
    applyMassProps(b);
    // Names the collider when its shape is used directly; -1 means there is no collider or the
    // shape is a compound, where the child has to be found another way.
    b.body->setUserIndex3(!b.compound && !b.childColliders.empty() ? static_cast<int>(b.childColliders[0]) : -1);
    for (std::uint32_t c : b.colliders) {
        ColliderRecord& r = colliders[c];
        if (r.place == ColliderPlace::Standalone) continue;
        const bool child = b.inWorld && std::find(b.childColliders.begin(), b.childColliders.end(), c) !=
                                            b.childColliders.end();
        if (child && r.place != ColliderPlace::Child) ++epochs[c];
        r.place = child ? ColliderPlace::Child : ColliderPlace::Out;
    }
    if (b.inBullet()) {
        // Cached collision algorithms belong to the old shape.
        if (!b.fresh) world->getPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), dispatcher.get());
        world->updateSingleAabb(b.body.get());
    }
    // A sleeping body would not react to its new shape, for example to having lost the collider it
    // was resting on.
    if (b.inWorld) wake(*b.body);
    aabbsStale = true;
}

// inWorld must be set before the rebuild, because rebuildBodyShape makes colliders children only
// for a body in the world, and standaloneWanted asks the same before it lets the body's triggers
// in. Joints follow once the body is there.
void PhysicsWorld::State::addBodyToWorld(BodyRecord& b, std::uint32_t slot) {
    const int layer = b.settings.layer;
    if (b.settings.debris) debris.push_back(slot);
    else world->addRigidBody(b.body.get(), layerBit(layer), static_cast<int>(layerMasks[layer]));
    if (b.settings.isKinematic && !b.settings.debris) kinematicBodies.push_back(slot);
    b.inWorld = true;
    b.fresh = true;
    wake(*b.body);
    rebuildBodyShape(b, slot);
    for (std::uint32_t c : std::vector<std::uint32_t>(b.colliders))
        if (colliders[c].settings.isTrigger) syncCollider(c);
    syncJoints(b);
}

void PhysicsWorld::State::removeBodyFromWorld(BodyRecord& b) {
    takeJointsOut(b);
    // The slot is found from the address, so b must be an element of bodies and not a copy.
    const auto slot = static_cast<std::uint32_t>(&b - bodies.data());
    if (b.settings.debris) {
        debris.erase(std::remove(debris.begin(), debris.end(), slot), debris.end());
    } else {
        world->removeRigidBody(b.body.get());
    }
    kinematicBodies.erase(std::remove(kinematicBodies.begin(), kinematicBodies.end(), slot), kinematicBodies.end());
    b.inWorld = false;
    b.hasPendingMove = false;
    // A body that leaves comes back at rest, with no force left over. setDebris, which only swaps
    // worlds, saves the velocities beforehand and restores them.
    b.body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    b.body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    b.body->clearForces();
    for (std::uint32_t c : std::vector<std::uint32_t>(b.colliders)) {
        ColliderRecord& r = colliders[c];
        if (r.place == ColliderPlace::Child) r.place = ColliderPlace::Out;
        // inWorld is already false here, so syncCollider finds the trigger no longer wanted and
        // takes it out.
        if (r.settings.isTrigger) syncCollider(c);
    }
    aabbsStale = true;
}

// Entering is only queued, while leaving happens at once. A queued body that is switched off again
// just loses its entering flag, and its old entry in the queue is skipped later. An inactive body
// also loses its velocity and forces.
void PhysicsWorld::State::syncBody(std::uint32_t slot) {
    BodyRecord& b = bodies[slot];
    if (b.active && !b.inWorld && !b.entering) {
        b.entering = true;
        entering.push_back(slot);
    } else if (!b.active) {
        b.entering = false;
        if (b.inWorld) {
            removeBodyFromWorld(b);
        } else {
            b.body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            b.body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            b.body->clearForces();
        }
    }
}

void PhysicsWorld::State::enterQueuedBodies() {
    for (std::size_t i = 0; i < entering.size(); ++i) {  // by index: entering bodies may queue nothing new
        const std::uint32_t slot = entering[i];
        BodyRecord& b = bodies[slot];
        // The queue can hold a slot twice, after off and on again or after a slot is reused. The
        // first entry clears the flag, so the second does nothing.
        if (!b.alive || !b.entering) continue;
        b.entering = false;
        if (b.active && !b.inWorld) addBodyToWorld(b, slot);
    }
    entering.clear();
}

int PhysicsWorld::State::objectBits(const ColliderRecord& c) const {
    int bits = 0;
    if (c.settings.isTrigger) bits |= kObjectTrigger;
    if (c.body != kNoSlot) bits |= kObjectHasBody;
    return bits;
}

// Says nothing about solid or trigger: syncCollider keeps solid colliders of a body away from
// here, because they belong to the body's shape.
bool PhysicsWorld::State::standaloneWanted(const ColliderRecord& c) const {
    return c.alive && c.settings.enabled && c.active && (c.body == kNoSlot || bodies[c.body].inWorld);
}

void PhysicsWorld::State::addStandalone(ColliderRecord& c, std::uint32_t slot) {
    // Made on first use and kept when the collider leaves the world, so returning costs no
    // allocation.
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape.get());
    o.setWorldTransform(colliderWorldTransform(c));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    // The way back from Bullet's object to the record; removeStandalone and the pair filter read
    // it.
    o.setUserIndex(static_cast<int>(slot));
    o.setUserIndex2(objectBits(c));
    o.setUserPointer(this);
    o.setFriction(kFriction);
    const bool animated = c.body != kNoSlot || c.moved;
    int flags = animated ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Overlaps are still found and reported, but nothing is pushed apart.
    if (c.settings.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    world->addCollisionObject(&o, layerBit(c.settings.layer), static_cast<int>(layerMasks[c.settings.layer]));
    // Solid static colliders sleep so that resting bodies on them can sleep too; triggers and moving colliders
    // stay awake so that they see sleeping bodies.
    o.forceActivationState(animated || c.settings.isTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.place = ColliderPlace::Standalone;
    // Each entry starts a new epoch, so overlaps count as new. setColliderPose takes the step back
    // when it re-adds a collider that never really left.
    ++epochs[slot];
    // A standalone collider with a body is a trigger, since solid ones are part of the body's
    // shape. These are listed apart from the solid colliders that have no body.
    if (c.body != kNoSlot) followers.push_back(slot);
    else if (!c.settings.isTrigger) staticSolids.push_back(slot);
    aabbsStale = true;
    staticSolidsStale = true;
}

void PhysicsWorld::State::removeStandalone(ColliderRecord& c) {
    world->removeCollisionObject(c.object.get());
    const auto slot = static_cast<std::uint32_t>(c.object->getUserIndex());
    followers.erase(std::remove(followers.begin(), followers.end(), slot), followers.end());
    staticSolids.erase(std::remove(staticSolids.begin(), staticSolids.end(), slot), staticSolids.end());
    c.place = ColliderPlace::Out;
    aabbsStale = true;
    staticSolidsStale = true;
}

// Brings one collider to where its settings say it belongs, and can be called again after any
// change. The old standalone object goes first, then the body's shape is rebuilt, and last the
// collider is added on its own if it is a trigger or has no body. This order keeps it from being
// in the world in two forms.
void PhysicsWorld::State::syncCollider(std::uint32_t slot) {
    ColliderRecord& c = colliders[slot];
    const bool solidChild = c.body != kNoSlot && !c.settings.isTrigger;
    if (c.place == ColliderPlace::Standalone && (solidChild || !standaloneWanted(c))) removeStandalone(c);
    if (c.body != kNoSlot && (solidChild || c.place == ColliderPlace::Child)) rebuildBodyShape(bodies[c.body], c.body);
    if (!solidChild && standaloneWanted(c) && c.place != ColliderPlace::Standalone) addStandalone(c, slot);
}

// Leaves the collider without a body and outside the world, with its pose still relative to the
// old body. The caller has to set the new pose and call syncCollider.
void PhysicsWorld::State::detachFromBody(std::uint32_t slot) {
    ColliderRecord& c = colliders[slot];
    if (c.body == kNoSlot) return;
    const std::uint32_t old = c.body;
    if (c.place == ColliderPlace::Standalone) removeStandalone(c);
    auto& list = bodies[old].colliders;
    // Out of the list before the rebuild, which gathers the body's shape from that list.
    list.erase(std::remove(list.begin(), list.end(), slot), list.end());
    c.body = kNoSlot;
    if (c.place == ColliderPlace::Child) c.place = ColliderPlace::Out;
    rebuildBodyShape(bodies[old], old);
}

void PhysicsWorld::State::rebuildColliderShape(ColliderRecord& c) {
    std::unique_ptr<btCollisionShape> old = std::move(c.shape);  // stays alive until nothing uses it
    // Since the old shape is still alive, the new one cannot get the same address.
    // rebuildBodyShape relies on this when it compares pointers to see whether the body's shape is
    // current.
    c.shape.reset(createBulletShape(c.settings.shape, c.scale));
    if (c.place == ColliderPlace::Standalone) {
        staticSolidsStale = true;
        c.object->setCollisionShape(c.shape.get());
        // Collision algorithms cached for the pairs were made for the old shape, perhaps of
        // another type, so they are dropped and made anew.
        world->getPairCache()->cleanProxyFromPairs(c.object->getBroadphaseHandle(), dispatcher.get());
        world->updateSingleAabb(c.object.get());
    }
    if (c.body != kNoSlot && !c.settings.isTrigger) rebuildBodyShape(bodies[c.body], c.body);
    aabbsStale = true;
}

// ---------------------------------------------------------------- world settings

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<State>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(glm::vec3 gravity) {
    State& s = *state_;
    s.world->setGravity(toBt(gravity));
    // Bullet passes a new gravity only to bodies in its own world. Debris and bodies outside the
    // world get it here, and bodies without gravity keep zero.
    for (BodyRecord& b : s.bodies)
        if (b.alive) s.applyMassProps(b);
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(state_->world->getGravity()); }

// Two layers meet only when both ask for it. If layer 2 lists layer 5 but 5 does not list 2,
// neither bit is set, so the stored masks are always symmetric.
void PhysicsWorld::setLayerCollisionMasks(const std::array<std::uint32_t, kLayerCount>& masks) {
    State& s = *state_;
    for (int i = 0; i < kLayerCount; ++i) {
        s.layerMasks[i] = 0;
        for (int j = 0; j < kLayerCount; ++j)
            if ((masks[i] >> j) & 1u && (masks[j] >> i) & 1u) s.layerMasks[i] |= 1u << j;
    }
    // Pairs already found were filtered with the old masks: put everything back through the broad phase.
    for (ColliderRecord& c : s.colliders) {
        if (c.place != ColliderPlace::Standalone) continue;
        // Straight through Bullet rather than removeStandalone and addStandalone, so places, lists
        // and epochs stay as they are and the objects do not count as having left the world.
        s.world->removeCollisionObject(c.object.get());
        s.world->addCollisionObject(c.object.get(), layerBit(c.settings.layer),
                                    static_cast<int>(s.layerMasks[c.settings.layer]));
    }
    for (BodyRecord& b : s.bodies) {
        if (!b.inBullet()) continue;
        s.world->removeRigidBody(b.body.get());
        s.world->addRigidBody(b.body.get(), layerBit(b.settings.layer),
                              static_cast<int>(s.layerMasks[b.settings.layer]));
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (state_->layerMasks[a] >> b) & 1u;
}

// ---------------------------------------------------------------- bodies

BodyId PhysicsWorld::createBody(const BodySettings& settings, const Pose& pose, bool active) {
    State& s = *state_;
    std::uint32_t slot;
    if (!s.freeBodies.empty()) {
        slot = s.freeBodies.back();
        s.freeBodies.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(s.bodies.size());
        s.bodies.emplace_back();
        // Runs parallel to bodies and shares its slots, so the two must grow together.
        s.preStepVelocity.emplace_back(0.0f);
    }
    BodyRecord& b = s.bodies[slot];
    b.alive = true;
    b.settings = settings;
    b.settings.layer = clampLayer(settings.layer);
    // Written as a negated comparison so that NaN is caught as well as zero and negative masses.
    if (!(b.settings.mass >= kMinMass)) {
        spdlog::warn("Physics: body mass {} is not positive, using {}", settings.mass, kMinMass);
        b.settings.mass = kMinMass;
    }
    b.active = active;
    b.emptyShape = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(b.settings.mass, nullptr, b.emptyShape.get());
    info.m_friction = kFriction;
    info.m_linearSleepingThreshold = kLinearSleep;
    info.m_angularSleepingThreshold = kAngularSleep;
    b.body = std::make_unique<btRigidBody>(info);
    // No gyroscopic term, as in the usual game engines: a spinning piece or ball keeps its spin axis.
    b.body->setFlags(b.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    b.body->setWorldTransform(toBt(pose));
    // Bullet derives motion from the difference between these two transforms; making them equal
    // starts the body without any.
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.body->setUserIndex(static_cast<int>(slot));
    b.body->setUserPointer(&s);
    ++s.liveBodies;
    s.applyMassProps(b);
    s.syncBody(slot);
    return s.bodyId(slot);
}

// The body's colliders outlive it: each becomes a static collider at the place where it was.
// Joints that hold the body are removed, and the slot becomes free for reuse under a new
// generation.
void PhysicsWorld::destroyBody(BodyId id) {
    State& s = *state_;
    BodyRecord* b = s.findBody(id, "destroyBody");
    if (!b) return;
    if (b->inWorld) s.removeBodyFromWorld(*b);
    b->entering = false;
    // No joint may outlive a body it holds: Bullet's constraint keeps a reference to it.
    s.removeJointsOf(*b);
    const btTransform bodyPose = b->body->getWorldTransform();
    // Works on a copy, because detachFromBody erases from the list being walked.
    for (std::uint32_t c : std::vector<std::uint32_t>(b->colliders)) {
        ColliderRecord& r = s.colliders[c];
        // Computed while the pose is still relative to the body, and stored only after the
        // detaching. From then on the same field means a world pose.
        const Pose world = toPose(bodyPose * toBt(r.pose));
        s.detachFromBody(c);
        r.pose = world;
        s.syncCollider(c);
    }
    // The body points to one of these shapes, so it goes before they do.
    b->body.reset();
    b->compound.reset();
    b->emptyShape.reset();
    b->childColliders.clear();
    b->colliders.clear();
    b->alive = false;
    b->userData = nullptr;
    // Old ids stop matching from here on. The count skips 0 when it wraps, because generation 0
    // means no body.
    if (++b->generation == 0) b->generation = 1;
    s.freeBodies.push_back(id.slot);
    --s.liveBodies;
}

// The quiet check: unlike findBody it logs nothing for a stale id.
bool PhysicsWorld::isValid(BodyId id) const {
    const State& s = *state_;
    return id.slot < s.bodies.size() && s.bodies[id.slot].alive && s.bodies[id.slot].generation == id.generation;
}

void PhysicsWorld::setBodyActive(BodyId id, bool active) {
    BodyRecord* b = state_->findBody(id, "setBodyActive");
    if (!b || b->active == active) return;
    b->active = active;
    state_->syncBody(id.slot);
}

// A body waiting in the queue counts as in the world already, so callers do not see the delay.
bool PhysicsWorld::isBodyInWorld(BodyId id) const {
    return isValid(id) && (state_->bodies[id.slot].inWorld || state_->bodies[id.slot].entering);
}

// A stale id gives shared default settings. The reference for a live body leads into the bodies
// array, so copy what you need before creating another body.
const BodySettings& PhysicsWorld::bodySettings(BodyId id) const {
    static const BodySettings none;
    const BodyRecord* b = state_->findBody(id, "bodySettings");
    return b ? b->settings : none;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    BodyRecord* b = state_->findBody(id, "setMass");
    if (!b) return;
    if (!(mass >= kMinMass)) {
        spdlog::warn("Physics: body mass {} is not positive, using {}", mass, kMinMass);
        mass = kMinMass;
    }
    b->settings.mass = mass;
    state_->applyMassProps(*b);
}

void PhysicsWorld::setDrag(BodyId id, float drag) {
    BodyRecord* b = state_->findBody(id, "setDrag");
    if (!b) return;
    // Negative values become 0, and so does NaN, because std::max keeps its first argument when
    // the comparison fails.
    b->settings.drag = std::max(0.0f, drag);
    state_->applyDamping(*b);
}

void PhysicsWorld::setAngularDrag(BodyId id, float angularDrag) {
    BodyRecord* b = state_->findBody(id, "setAngularDrag");
    if (!b) return;
    b->settings.angularDrag = std::max(0.0f, angularDrag);
    state_->applyDamping(*b);
}

void PhysicsWorld::setSleepDelay(BodyId id, float seconds) {
    BodyRecord* b = state_->findBody(id, "setSleepDelay");
    if (b) b->settings.sleepDelay = std::max(0.0f, seconds);
}

void PhysicsWorld::setDebris(BodyId id, bool debris) {
    State& s = *state_;
    BodyRecord* b = s.findBody(id, "setDebris");
    if (!b || b->settings.debris == debris) return;
    // Out of one world and into the other.
    const bool in = b->inWorld;
    // Read first, because removeBodyFromWorld zeroes both velocities.
    const btVector3 v = b->body->getLinearVelocity(), w = b->body->getAngularVelocity();
    if (in) s.removeBodyFromWorld(*b);
    // Switched between leaving and entering, since both read this flag to choose between Bullet's
    // world and the debris list.
    b->settings.debris = debris;
    if (in) {
        s.addBodyToWorld(*b, id.slot);
        b->body->setLinearVelocity(v);
        b->body->setAngularVelocity(w);
    }
}

void PhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
    BodyRecord* b = state_->findBody(id, "setUseGravity");
    if (!b || b->settings.useGravity == useGravity) return;
    b->settings.useGravity = useGravity;
    state_->applyMassProps(*b);
    // A sleeping body would otherwise stay hanging in the air after gravity is switched on.
    state_->wake(*b->body);
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    State& s = *state_;
    BodyRecord* b = s.findBody(id, "setKinematic");
    if (!b || b->settings.isKinematic == kinematic) return;
    b->settings.isKinematic = kinematic;
    s.applyMassProps(*b);
    auto& carriers = s.kinematicBodies;
    // Erased before it may be added, so a slot is never listed twice. Debris stays off this list
    // even when kinematic.
    carriers.erase(std::remove(carriers.begin(), carriers.end(), id.slot), carriers.end());
    if (kinematic && b->inBullet()) carriers.push_back(id.slot);
    s.refilter(*b);
}

void PhysicsWorld::setKinematicContacts(BodyId id, bool on) {
    State& s = *state_;
    BodyRecord* b = s.findBody(id, "setKinematicContacts");
    if (!b || b->settings.kinematicContacts == on) return;
    b->settings.kinematicContacts = on;
    s.applyMassProps(*b);
    s.refilter(*b);
}

void PhysicsWorld::State::refilter(BodyRecord& b) {
    if (!b.inBullet()) return;
    // The pair filter decided on the old kind; pass the body through the broad phase again.
    world->removeRigidBody(b.body.get());
    world->addRigidBody(b.body.get(), layerBit(b.settings.layer), static_cast<int>(layerMasks[b.settings.layer]));
    wake(*b.body);
}

// Also decides the layer of the body's solid colliders, because Bullet sees the body and its shape
// as a single object with one group and mask.
void PhysicsWorld::setBodyLayer(BodyId id, int layer) {
    State& s = *state_;
    BodyRecord* b = s.findBody(id, "setBodyLayer");
    if (!b) return;
    layer = clampLayer(layer);
    if (b->settings.layer == layer) return;
    b->settings.layer = layer;
    if (b->inBullet()) {
        s.world->removeRigidBody(b->body.get());
        s.world->addRigidBody(b->body.get(), layerBit(layer), static_cast<int>(s.layerMasks[layer]));
        s.wake(*b->body);
    }
}

Pose PhysicsWorld::bodyPose(BodyId id) const {
    const BodyRecord* b = state_->findBody(id, "bodyPose");
    return b ? toPose(b->body->getWorldTransform()) : Pose{};
}

// Bullet puts the centre of mass at the body's origin, and nothing here shifts it, so colliders
// placed off centre do not move it.
glm::vec3 PhysicsWorld::centerOfMass(BodyId id) const {
    const BodyRecord* b = state_->findBody(id, "centerOfMass");
    return b ? toGlm(b->body->getCenterOfMassPosition()) : glm::vec3(0.0f);
}

void PhysicsWorld::teleportBody(BodyId id, const Pose& pose) {
    State& s = *state_;
    BodyRecord* b = s.findBody(id, "teleportBody");
    if (!b) return;
    // Bullet's own teleport: the world inertia follows the new orientation at once.
    b->body->setCenterOfMassTransform(toBt(pose));
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());  // a kinematic body gets no push either
    b->hasPendingMove = false;
    if (b->inWorld) {
        // Bounds of sleeping objects are not refreshed by the step, so a jump has to update them
        // here.
        if (b->inBullet()) s.world->updateSingleAabb(b->body.get());
        s.wake(*b->body);
        // Triggers on a body are separate Bullet objects and would stay behind if only the body
        // were moved.
        s.followBodiesWithTriggers();
    }
    s.aabbsStale = true;
}

void PhysicsWorld::moveBody(BodyId id, const Pose& pose, bool overFrame) {
    BodyRecord* b = state_->findBody(id, "moveBody");
    if (!b) return;
    if (!b->inWorld) {
        // There is no step to carry a body outside the world, so it goes straight to its target.
        // This includes a body still queued to enter.
        teleportBody(id, pose);
        return;
    }
    b->pendingMove = toBt(pose);
    b->hasPendingMove = true;
    // Listed once however often it is moved; a later call before the step just replaces the
    // target.
    if (!b->listedMove) {
        b->listedMove = true;
        state_->movesPending.push_back(id.slot);
    }
    b->moveOverFrame = overFrame;
    // One step is the default. spreadMoves raises it for moves that should last the whole frame.
    b->moveStepsLeft = 1;
}

void PhysicsWorld::spreadMoves(int steps) {
    for (const std::uint32_t slot : state_->movesPending)
        if (BodyRecord& b = state_->bodies[slot]; b.hasPendingMove && b.moveOverFrame) {
            // With 3 steps in the frame the move is divided over 3; with 0 steps it keeps 1, so it
            // is still made later. Clearing the flag keeps the next frame from stretching the same
            // move again.
            b.moveStepsLeft = std::max(1, steps);
            b.moveOverFrame = false;
        }
}

glm::vec3 PhysicsWorld::velocity(BodyId id) const {
    const BodyRecord* b = state_->findBody(id, "velocity");
    return b ? toGlm(b->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setVelocity(BodyId id, glm::vec3 v) {
    BodyRecord* b = state_->findBody(id, "setVelocity");
    if (!b) return;
    b->body->setLinearVelocity(toBt(v));
    state_->wake(*b->body);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const BodyRecord* b = state_->findBody(id, "angularVelocity");
    return b ? toGlm(b->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 v) {
    BodyRecord* b = state_->findBody(id, "setAngularVelocity");
    if (!b) return;
    b->body->setAngularVelocity(toBt(v));
    state_->wake(*b->body);
}

// Kinematic bodies ignore forces. Force and Acceleration are summed by Bullet until the step,
// while Impulse and VelocityChange alter the velocity at once and so also work on an inactive
// body.
void PhysicsWorld::addForce(BodyId id, glm::vec3 force, ForceMode mode) {
    BodyRecord* b = state_->findBody(id, "addForce");
    if (!b || b->settings.isKinematic) return;
    btRigidBody& body = *b->body;
    const btVector3 f = toBt(force);
    switch (mode) {
        // Continuous forces only act on bodies that take part in the next step.
        case ForceMode::Force:
            if (b->active) body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass later, so it is multiplied in here: 2 m/s^2 on a mass of
            // 4 is a force of 8, which gives 2 m/s^2 again.
            if (b->active) body.applyCentralForce(f * b->settings.mass);
            break;
        case ForceMode::Impulse: body.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + f); break;
    }
    state_->wake(body);
}

void PhysicsWorld::addForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 point, ForceMode mode) {
    BodyRecord* b = state_->findBody(id, "addForceAtPosition");
    if (!b || b->settings.isKinematic) return;
    btRigidBody& body = *b->body;
    const btVector3 f = toBt(force);
    // Bullet wants the point relative to the centre of mass, not in world space. An arm of zero
    // length gives no spin.
    const btVector3 arm = toBt(point) - body.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            if (b->active) body.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            if (b->active) body.applyForce(f * b->settings.mass, arm);
            break;
        case ForceMode::Impulse: body.applyImpulse(f, arm); break;
        // The mass cancels for the linear part: a change of 3 at mass 2 is an impulse of 6 and so
        // a change of 3. The spin still depends on the body's inertia.
        case ForceMode::VelocityChange: body.applyImpulse(f * b->settings.mass, arm); break;
    }
    state_->wake(body);
}

void PhysicsWorld::addTorque(BodyId id, glm::vec3 torque, ForceMode mode) {
    BodyRecord* b = state_->findBody(id, "addTorque");
    if (!b || b->settings.isKinematic) return;
    btRigidBody& body = *b->body;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            if (b->active) body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse world inertia gives the inertia itself. Bullet multiplies the
            // torque by the inverse again, so t ends up as the angular acceleration.
            if (b->active) body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + t); break;
    }
    state_->wake(body);
}

void PhysicsWorld::addExplosionForce(BodyId id, float strength, glm::vec3 centre, float radius,
                                     float upwardsModifier, ForceMode mode) {
    const BodyRecord* b = state_->findBody(id, "addExplosionForce");
    if (!b) return;
    const glm::vec3 push =
        computeExplosionForce(strength, centre, radius, upwardsModifier, toGlm(b->body->getCenterOfMassPosition()));
    // A zero push is not passed on, because addForce would wake a body that the explosion does not
    // reach.
    if (push != glm::vec3(0.0f)) addForce(id, push, mode);
}

bool PhysicsWorld::isSleeping(BodyId id) const {
    const BodyRecord* b = state_->findBody(id, "isSleeping");
    // Only a body Bullet has really put to sleep counts; one that merely wants to sleep is still
    // awake.
    return b && b->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::setBodyUserData(BodyId id, void* data) {
    if (BodyRecord* b = state_->findBody(id, "setBodyUserData")) b->userData = data;
}

void* PhysicsWorld::bodyUserData(BodyId id) const {
    const BodyRecord* b = state_->findBody(id, "bodyUserData");
    return b ? b->userData : nullptr;
}

// ---------------------------------------------------------------- colliders

ColliderId PhysicsWorld::createCollider(const ColliderSettings& settings, BodyId body, const Pose& pose,
                                        glm::vec3 scale, bool active) {
    State& s = *state_;
    std::uint32_t owner = kNoSlot;
    if (body) {
        // A stale body id is warned about and the collider is created as static, with its pose
        // then read as a world pose.
        if (s.findBody(body, "createCollider")) owner = body.slot;
    }
    std::uint32_t slot;
    if (!s.freeColliders.empty()) {
        slot = s.freeColliders.back();
        s.freeColliders.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(s.colliders.size());
        s.colliders.emplace_back();
        s.serials.push_back(0);
        s.epochs.push_back(0);
    }
    ColliderRecord& c = s.colliders[slot];
    c.alive = true;
    // Counts creations and is new even for a reused slot, so it gives the order of creation where
    // slot numbers cannot.
    s.serials[slot] = s.nextSerial++;
    c.settings = settings;
    c.settings.layer = clampLayer(settings.layer);
    c.pose = pose;
    c.scale = scale;
    c.body = owner;
    c.active = active;
    c.moved = false;
    c.place = ColliderPlace::Out;
    c.shape.reset(createBulletShape(c.settings.shape, scale));
    if (owner != kNoSlot) s.bodies[owner].colliders.push_back(slot);
    ++s.liveColliders;
    // Comes last because it needs the finished shape and, for a solid collider, its entry in the
    // body's list.
    s.syncCollider(slot);
    return s.colliderId(slot);
}

void PhysicsWorld::destroyCollider(ColliderId id) {
    State& s = *state_;
    ColliderRecord* c = s.findCollider(id, "destroyCollider");
    if (!c) return;
    // Cleared first, so that neither standaloneWanted nor the shape rebuild takes the collider for
    // one that is still in use.
    c->alive = false;
    if (c->place == ColliderPlace::Standalone) s.removeStandalone(*c);
    s.detachFromBody(id.slot);
    c->place = ColliderPlace::Out;
    c->object.reset();
    // Released only after detachFromBody has given the body a shape without it.
    c->shape.reset();
    c->userData = nullptr;
    if (++c->generation == 0) c->generation = 1;
    s.freeColliders.push_back(id.slot);
    --s.liveColliders;
}

bool PhysicsWorld::isValid(ColliderId id) const {
    const State& s = *state_;
    return id.slot < s.colliders.size() && s.colliders[id.slot].alive &&
           s.colliders[id.slot].generation == id.generation;
}

void PhysicsWorld::setColliderBody(ColliderId id, BodyId body, const Pose& pose) {
    State& s = *state_;
    ColliderRecord* c = s.findCollider(id, "setColliderBody");
    if (!c) return;
    std::uint32_t owner = kNoSlot;
    if (body && s.findBody(body, "setColliderBody")) owner = body.slot;
    s.detachFromBody(id.slot);
    // Reaches colliders that had no body before; detachFromBody returns at once for those and
    // leaves them in the world.
    if (c->place == ColliderPlace::Standalone) s.removeStandalone(*c);  // its flags depend on the body
    // From here the pose is relative to the new body, or a world pose when there is none.
    c->body = owner;
    c->pose = pose;
    if (owner != kNoSlot) s.bodies[owner].colliders.push_back(id.slot);
    s.syncCollider(id.slot);
}

BodyId PhysicsWorld::colliderBody(ColliderId id) const {
    const ColliderRecord* c = state_->findCollider(id, "colliderBody");
    if (!c || c->body == kNoSlot) return {};
    return state_->bodyId(c->body);
}

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
    ColliderRecord* c = state_->findCollider(id, "setColliderEnabled");
    if (!c || c->settings.enabled == enabled) return;
    c->settings.enabled = enabled;
    state_->syncCollider(id.slot);
}

void PhysicsWorld::setColliderActive(ColliderId id, bool active) {
    ColliderRecord* c = state_->findCollider(id, "setColliderActive");
    if (!c || c->active == active) return;
    c->active = active;
    state_->syncCollider(id.slot);
}

// Unlike isBodyInWorld, a body waiting in the queue does not count: its colliders are out until it
// has entered.
bool PhysicsWorld::isColliderInWorld(ColliderId id) const {
    return isValid(id) && state_->colliders[id.slot].place != ColliderPlace::Out;
}

const ColliderSettings& PhysicsWorld::colliderSettings(ColliderId id) const {
    static const ColliderSettings none;
    const ColliderRecord* c = state_->findCollider(id, "colliderSettings");
    return c ? c->settings : none;
}

void PhysicsWorld::setColliderShape(ColliderId id, const ColliderShape& shape) {
    ColliderRecord* c = state_->findCollider(id, "setColliderShape");
    if (!c) return;
    c->settings.shape = shape;
    state_->rebuildColliderShape(*c);
}

void PhysicsWorld::setColliderTrigger(ColliderId id, bool isTrigger) {
    State& s = *state_;
    ColliderRecord* c = s.findCollider(id, "setColliderTrigger");
    if (!c || c->settings.isTrigger == isTrigger) return;
    if (c->place == ColliderPlace::Standalone) s.removeStandalone(*c);
    c->settings.isTrigger = isTrigger;
    // Marked as out before the rebuild. Once the collider is a trigger, the rebuild leaves it out
    // of the body's shape and syncCollider then adds it as an object of its own; in the other
    // direction the rebuild takes it in.
    if (c->place == ColliderPlace::Child) c->place = ColliderPlace::Out;
    if (c->body != kNoSlot) s.rebuildBodyShape(s.bodies[c->body], c->body);
    s.syncCollider(id.slot);
}

void PhysicsWorld::setColliderLayer(ColliderId id, int layer) {
    State& s = *state_;
    ColliderRecord* c = s.findCollider(id, "setColliderLayer");
    if (!c) return;
    layer = clampLayer(layer);
    if (c->settings.layer == layer) return;
    c->settings.layer = layer;
    // A solid collider on a body only has the value stored, since the body's own layer decides
    // what the body meets.
    if (c->place == ColliderPlace::Standalone) {
        s.staticSolidsStale = true;
        s.world->removeCollisionObject(c->object.get());
        s.world->addCollisionObject(c->object.get(), layerBit(layer), static_cast<int>(s.layerMasks[layer]));
    }
}

// Has a path for each situation: a new scale rebuilds the shape, a standalone collider is moved in
// place, and a child of a compound has only its own transform updated. A trigger or a collider
// without a body that is outside the world just keeps the new pose for its return.
void PhysicsWorld::setColliderPose(ColliderId id, const Pose& pose, glm::vec3 scale) {
    State& s = *state_;
    ColliderRecord* c = s.findCollider(id, "setColliderPose");
    if (!c) return;
    const bool rescaled = scale != c->scale;
    c->pose = pose;
    c->scale = scale;
    if (rescaled) {
        s.rebuildColliderShape(*c);
        if (c->place == ColliderPlace::Standalone) c->object->setWorldTransform(s.colliderWorldTransform(*c));
        return;
    }
    if (c->place == ColliderPlace::Standalone) {
        s.staticSolidsStale = true;
        c->object->setWorldTransform(s.colliderWorldTransform(*c));
        if (c->body == kNoSlot && !c->moved) {
            // A static collider that moves is animated from now on: it wakes the bodies it reaches.
            c->moved = true;
            // The kinematic flag and the waking state are chosen in addStandalone, so the collider
            // is taken out and added again with moved set. Later moves take the cheaper branch
            // below.
            s.removeStandalone(*c);
            s.addStandalone(*c, id.slot);
            --s.epochs[id.slot];  // the same collider in the same place: its touches go on
        } else {
            s.world->updateSingleAabb(c->object.get());
        }
        s.aabbsStale = true;
        return;
    }
    if (c->body == kNoSlot || c->settings.isTrigger) return;
    BodyRecord& b = s.bodies[c->body];
    const auto it = std::find(b.childColliders.begin(), b.childColliders.end(), id.slot);
    // Children sit in the compound in the order of childColliders, so the position in that list is
    // the child's index.
    if (b.compound && b.body->getCollisionShape() == b.compound.get() && it != b.childColliders.end()) {
        b.compound->updateChildTransform(static_cast<int>(it - b.childColliders.begin()), s.colliderLocalTransform(*c));
        if (b.inBullet()) s.world->updateSingleAabb(b.body.get());
        s.aabbsStale = true;
    } else {
        s.rebuildBodyShape(b, c->body);
    }
}

// The pose of the collider's object, without the shape's centre offset, which
// colliderWorldTransform adds.
Pose PhysicsWorld::colliderWorldPose(ColliderId id) const {
    const ColliderRecord* c = state_->findCollider(id, "colliderWorldPose");
    if (!c) return {};
    const btTransform t = c->body == kNoSlot ? toBt(c->pose)
                                             : state_->bodies[c->body].body->getWorldTransform() * toBt(c->pose);
    return toPose(t);
}

std::uint32_t PhysicsWorld::colliderSerial(ColliderId id) const {
    const ColliderRecord* c = state_->findCollider(id, "colliderSerial");
    return c ? state_->serials[id.slot] : 0;
}

void PhysicsWorld::setColliderUserData(ColliderId id, void* data) {
    if (ColliderRecord* c = state_->findCollider(id, "setColliderUserData")) c->userData = data;
}

void* PhysicsWorld::colliderUserData(ColliderId id) const {
    const ColliderRecord* c = state_->findCollider(id, "colliderUserData");
    return c ? c->userData : nullptr;
}

std::size_t PhysicsWorld::bodyCount() const { return state_->liveBodies; }
std::size_t PhysicsWorld::colliderCount() const { return state_->liveColliders; }

std::size_t PhysicsWorld::contactPointCount() const {
    const btCollisionDispatcher& d = *state_->dispatcher;
    std::size_t points = 0;
    // Walks every contact pair Bullet currently holds; pairs whose bounds overlap without touching
    // add 0.
    for (int i = 0; i < d.getNumManifolds(); ++i) points += static_cast<std::size_t>(d.getManifoldByIndexInternal(i)->getNumContacts());
    return points;
}

}  // namespace cc
