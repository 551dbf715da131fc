// Debris: bodies moved by a light integrator of our own. A piece of debris is a box (its shape's bounds) that
// meets only the level's solids (colliders without a body, and those of kinematic carriers, which take it
// along), through contacts at its eight corners solved with impulses, and sleeps once it has lain still for
// its delay. A burst of many boxes makes hundreds of such pieces; as Bullet bodies each one
// would cost as much as a ball in play.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world_state.h"

namespace cc {

namespace {

constexpr int kIterations = 4;
// Corners this near a surface (or nearer than they come in a step) take part, so that a piece lands without
// sinking in first.
constexpr float kContactMargin = 0.02f;
// Depth left to the velocity solver; deeper is pushed out at once.
constexpr float kPenetrationSlop = 0.005f;
constexpr float kDefaultSleepDelay = 2.0f;

using Solid = DebrisSolid;

struct CornerContact {
    btVector3 arm;     // from the centre of mass to the corner
    btVector3 normal;  // out of the solid
    float separation;  // negative inside
    btVector3 surfaceVelocity;
    // Worked out once a step: two directions along the surface, and the impulse that changes the corner's
    // velocity by one unit along each of the three.
    btVector3 along1, along2;
    float mass = 0.0f, mass1 = 0.0f, mass2 = 0.0f;
    float normalImpulse = 0.0f, impulse1 = 0.0f, impulse2 = 0.0f;
};

// A shape's box in its own frame: a box shape as it is, any other shape by its bounds.
void localBox(const btCollisionShape& shape, btVector3& lo, btVector3& hi) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        hi = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        lo = -hi;
    } else {
        shape.getAabb(btTransform::getIdentity(), lo, hi);
    }
}

// The solid as a box: a box shape as it is, any other shape as its world bounds.
Solid solidOf(const btCollisionShape* shape, const btTransform& pose, float friction, int layer) {
    Solid s;
    shape->getAabb(pose, s.min, s.max);
    s.friction = friction;
    s.layer = layer;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        s.pose = pose;
        s.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    } else {
        s.pose = btTransform(btQuaternion::getIdentity(), (s.min + s.max) * 0.5f);
        s.half = (s.max - s.min) * 0.5f;
    }
    return s;
}

// The corners of the body's shape, in its own (centre of mass) frame.
std::array<btVector3, 8> cornersOf(const btRigidBody& body) {
    btVector3 lo, hi;
    localBox(*body.getCollisionShape(), lo, hi);
    std::array<btVector3, 8> c;
    for (int i = 0; i < 8; ++i) c[i] = btVector3(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
    return c;
}

// The nearest way out of the solid for a world point: normal and separation (negative inside).
bool nearestSurface(const Solid& s, const btVector3& point, float reach, btVector3& normal, float& separation) {
    const btVector3 local = s.pose.invXform(point);
    const btVector3 clamped(std::clamp(local.x(), -s.half.x(), s.half.x()), std::clamp(local.y(), -s.half.y(), s.half.y()),
                            std::clamp(local.z(), -s.half.z(), s.half.z()));
    const btVector3 outside = local - clamped;
    const float distance = outside.length();
    if (distance > 0.0f) {
        if (distance > reach) return false;
        normal = s.pose.getBasis() * (outside / distance);
        separation = distance;
        return true;
    }
    int axis = 0;
    float depth = s.half.x() - std::fabs(local.x());
    for (int a = 1; a < 3; ++a)
        if (const float d = s.half[a] - std::fabs(local[a]); d < depth) {
            depth = d;
            axis = a;
        }
    btVector3 n(0.0f, 0.0f, 0.0f);
    n[axis] = local[axis] < 0.0f ? -1.0f : 1.0f;
    normal = s.pose.getBasis() * n;
    separation = -depth;
    return true;
}

// The impulse along `direction` at `arm` that changes the point's velocity by one unit.
float unitMass(const btRigidBody& body, const btVector3& arm, const btVector3& direction) {
    const btVector3 turn = body.getInvInertiaTensorWorld() * arm.cross(direction);
    const float k = body.getInvMass() + direction.dot(turn.cross(arm));
    return k > 0.0f ? 1.0f / k : 0.0f;
}

void solveContacts(btRigidBody& body, std::vector<CornerContact>& contacts, float dt, float friction) {
    for (CornerContact& c : contacts) {
        btPlaneSpace1(c.normal, c.along1, c.along2);
        c.mass = unitMass(body, c.arm, c.normal);
        c.mass1 = unitMass(body, c.arm, c.along1);
        c.mass2 = unitMass(body, c.arm, c.along2);
    }
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        for (CornerContact& c : contacts) {
            // A corner still apart may close the gap in this step, no more.
            const float allowed = c.separation > 0.0f ? -c.separation / dt : 0.0f;
            const float vn = (body.getVelocityInLocalPoint(c.arm) - c.surfaceVelocity).dot(c.normal);
            const float total = std::max(c.normalImpulse + (allowed - vn) * c.mass, 0.0f);
            const float push = total - c.normalImpulse;
            c.normalImpulse = total;
            if (push != 0.0f) body.applyImpulse(c.normal * push, c.arm);
            if (total <= 0.0f && c.impulse1 == 0.0f && c.impulse2 == 0.0f) continue;
            // Friction within its limit, each direction on its own.
            const btVector3 v = body.getVelocityInLocalPoint(c.arm) - c.surfaceVelocity;
            const float most = friction * c.normalImpulse;
            const float f1 = std::clamp(c.impulse1 - v.dot(c.along1) * c.mass1, -most, most);
            const float f2 = std::clamp(c.impulse2 - v.dot(c.along2) * c.mass2, -most, most);
            const btVector3 change = c.along1 * (f1 - c.impulse1) + c.along2 * (f2 - c.impulse2);
            c.impulse1 = f1;
            c.impulse2 = f2;
            if (!change.fuzzyZero()) body.applyImpulse(change, c.arm);
        }
    }
}

}  // namespace

void PhysicsWorld::State::stepDebris(float dt) {
    if (debris.empty()) return;
    std::vector<Solid>& solids = debrisSolids;
    if (staticSolidsStale) {
        solids.clear();
        for (const std::uint32_t slot : staticSolids) {
            const btCollisionObject& o = *colliders[slot].object;
            solids.push_back(solidOf(o.getCollisionShape(), o.getWorldTransform(), static_cast<float>(o.getFriction()),
                                     colliders[slot].settings.layer));
        }
        debrisStaticCount = solids.size();
        staticSolidsStale = false;
    }
    solids.resize(debrisStaticCount);
    // Carriers: decks, trays and lifts that move boxes about.
    for (const std::uint32_t slot : kinematicBodies) {
        const BodyRecord& carrier = bodies[slot];
        for (const std::uint32_t c : carrier.childColliders) {
            const ColliderRecord& r = colliders[c];
            Solid s = solidOf(r.shape.get(), colliderWorldTransform(r), static_cast<float>(carrier.body->getFriction()),
                              r.settings.layer);
            s.linear = carrier.body->getLinearVelocity();
            s.angular = carrier.body->getAngularVelocity();
            s.centre = carrier.body->getCenterOfMassPosition();
            solids.push_back(s);
        }
    }
    std::vector<CornerContact> contacts;
    std::vector<const Solid*> near;
    for (const std::uint32_t slot : debris) {
        BodyRecord& b = bodies[slot];
        btRigidBody& body = *b.body;
        if (b.settings.isKinematic || body.getActivationState() == ISLAND_SLEEPING) continue;
        body.applyGravity();
        body.integrateVelocities(dt);
        body.applyDamping(dt);
        body.clearForces();
        if (body.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE) {  // nothing to meet the level with
            btTransform next;
            body.predictIntegratedTransform(dt, next);
            body.setCenterOfMassTransform(next);
            continue;
        }

        const std::array<btVector3, 8> corners = cornersOf(body);
        const btTransform& pose = body.getCenterOfMassTransform();
        const float reach = kContactMargin + static_cast<float>(body.getLinearVelocity().length()) * dt +
                            static_cast<float>(body.getAngularVelocity().length()) * dt * corners[7].length();
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(pose, lo, hi);
        lo -= btVector3(reach, reach, reach);
        hi += btVector3(reach, reach, reach);
        contacts.clear();
        near.clear();
        float friction = 0.0f;
        for (const Solid& s : solids) {
            if (!((layerMasks[b.settings.layer] >> s.layer) & 1u)) continue;
            if (lo.x() > s.max.x() || hi.x() < s.min.x() || lo.y() > s.max.y() || hi.y() < s.min.y() ||
                lo.z() > s.max.z() || hi.z() < s.min.z())
                continue;
            near.push_back(&s);
            for (const btVector3& corner : corners) {
                const btVector3 at = pose * corner;
                CornerContact c;
                if (!nearestSurface(s, at, reach, c.normal, c.separation)) continue;
                c.arm = at - pose.getOrigin();
                c.surfaceVelocity = s.linear + s.angular.cross(at - s.centre);
                contacts.push_back(c);
            }
            friction = std::max(friction, s.friction * static_cast<float>(body.getFriction()));
        }
        if (!contacts.empty()) solveContacts(body, contacts, dt, friction);

        btTransform next;
        body.predictIntegratedTransform(dt, next);
        // What the velocities could not keep out is pushed out along the deepest corner's way out.
        if (!contacts.empty()) {
            float deepest = -kPenetrationSlop;
            btVector3 out(0.0f, 0.0f, 0.0f);
            for (const Solid* s : near) {
                for (const btVector3& corner : corners) {
                    btVector3 n;
                    float separation;
                    if (nearestSurface(*s, next * corner, 0.0f, n, separation) && separation < deepest) {
                        deepest = separation;
                        out = n;
                    }
                }
            }
            if (deepest < -kPenetrationSlop) next.setOrigin(next.getOrigin() + out * (-deepest - kPenetrationSlop));
        }
        body.setCenterOfMassTransform(next);
        body.updateInertiaTensor();

        // Still for its delay: asleep until something wakes it.
        const float linear = body.getLinearSleepingThreshold(), angular = body.getAngularSleepingThreshold();
        if (body.getLinearVelocity().length2() < linear * linear && body.getAngularVelocity().length2() < angular * angular)
            body.setDeactivationTime(body.getDeactivationTime() + dt);
        else
            body.setDeactivationTime(0.0f);
        const float delay = b.settings.sleepDelay > 0.0f ? b.settings.sleepDelay : kDefaultSleepDelay;
        if (body.getDeactivationTime() >= delay) {
            body.setActivationState(ISLAND_SLEEPING);
            body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        }
    }
}

void PhysicsWorld::State::overlapDebris(glm::vec3 centre, float radius, std::uint32_t layerMask,
                                        std::vector<std::uint32_t>& found) const {
    const btVector3 c = toBt(centre);
    for (const std::uint32_t slot : debris) {
        const BodyRecord& b = bodies[slot];
        for (const std::uint32_t collider : b.childColliders) {
            const ColliderRecord& r = colliders[collider];
            if (!((layerMask >> r.settings.layer) & 1u)) continue;
            btVector3 lo, hi;
            localBox(*r.shape, lo, hi);
            const btVector3 local = colliderWorldTransform(r).invXform(c);
            const btVector3 nearest(std::clamp(local.x(), lo.x(), hi.x()), std::clamp(local.y(), lo.y(), hi.y()),
                                    std::clamp(local.z(), lo.z(), hi.z()));
            if ((local - nearest).length2() <= radius * radius) found.push_back(collider);
        }
    }
}

}  // namespace cc
