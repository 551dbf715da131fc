#include <algorithm>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_state.h"

namespace cc {

namespace {

// A new pair counts as touching when its closest points are this near; Bullet keeps points up to its breaking
// distance (0.02), and an existing touch lasts as long as any point remains, so resting contacts do not flicker.
constexpr float kTouchDistance = 0.005f;

// A point the solver pushed on collided during the step, however far apart its bodies still are: that is how
// the swept (continuous) contacts of fast bodies look, one step before their ordinary contact appears.
float touchDistance(const btManifoldPoint& p) {
    return p.m_appliedImpulse > 0.0f ? std::min(p.getDistance(), 0.0f) : p.getDistance();
}

std::uint64_t pairKey(std::uint32_t serialA, std::uint32_t serialB) {
    return (static_cast<std::uint64_t>(serialA) << 32) | serialB;
}

}  // namespace

void PhysicsWorld::step(float dt) {
    State& s = *state_;
    if (!(dt > 0.0f)) return;
    if (dt != s.dampingStep) {
        s.dampingStep = dt;
        for (BodyRecord& b : s.bodies)
            if (b.alive) s.applyDamping(b);
    }
    s.applyPendingMoves();
    s.capturePreStepVelocities();
    s.world->stepSimulation(dt, 0, dt);
    s.followBodiesWithTriggers();
    s.collectTouchingPairs();
    s.diffTouchingPairs();
    s.collectMovedBodies();
    s.aabbsStale = true;
    ++s.steps;
}

const std::vector<ContactEvent>& PhysicsWorld::contactBegins() const { return state_->contactBegins; }
const std::vector<ContactEvent>& PhysicsWorld::contactEnds() const { return state_->contactEnds; }
const std::vector<TriggerEvent>& PhysicsWorld::triggerEnters() const { return state_->triggerEnters; }
const std::vector<TriggerEvent>& PhysicsWorld::triggerExits() const { return state_->triggerExits; }
const std::vector<BodyId>& PhysicsWorld::movedBodies() const { return state_->movedBodies; }
std::uint64_t PhysicsWorld::stepCount() const { return state_->steps; }

void PhysicsWorld::State::applyPendingMoves() {
    for (BodyRecord& b : bodies) {
        if (!b.hasPendingMove) continue;
        if (b.settings.isKinematic) {
            // Only the target is set: Bullet derives the body's velocity from the old pose, which pushes.
            b.body->setWorldTransform(b.pendingMove);
        } else {
            b.body->setWorldTransform(b.pendingMove);
            b.body->setInterpolationWorldTransform(b.pendingMove);
            wake(*b.body);
        }
    }
}

void PhysicsWorld::State::capturePreStepVelocities() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const BodyRecord& b = bodies[i];
        if (b.inWorld) preStepVelocity[i] = toGlm(b.body->getLinearVelocity());
    }
}

void PhysicsWorld::State::followBodiesWithTriggers() {
    for (std::uint32_t slot : followers) {
        ColliderRecord& c = colliders[slot];
        c.object->setWorldTransform(colliderWorldTransform(c));
    }
}

void PhysicsWorld::State::collectMovedBodies() {
    movedBodies.clear();
    for (std::uint32_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& b = bodies[i];
        if (!b.inWorld) continue;
        if (b.settings.isKinematic ? b.hasPendingMove : b.body->getActivationState() != ISLAND_SLEEPING)
            movedBodies.push_back(bodyId(i));
        b.hasPendingMove = false;
    }
}

std::uint32_t PhysicsWorld::State::resolveCollider(const btCollisionObject& o, int childIndex) const {
    const int bits = o.getUserIndex2();
    const auto slot = static_cast<std::uint32_t>(o.getUserIndex());
    if (!(bits & kObjectIsBody)) return slot;
    const BodyRecord& b = bodies[slot];
    if (bits & kObjectCompound) {
        if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= b.childColliders.size()) return kNoSlot;
        return b.childColliders[static_cast<std::size_t>(childIndex)];
    }
    return b.childColliders.empty() ? kNoSlot : b.childColliders.front();
}

void PhysicsWorld::State::collectTouchingPairs() {
    candidates.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject& o0 = *manifold->getBody0();
        const btCollisionObject& o1 = *manifold->getBody1();
        const bool compound = (o0.getUserIndex2() | o1.getUserIndex2()) & kObjectCompound;
        const bool trigger = (o0.getUserIndex2() | o1.getUserIndex2()) & kObjectTrigger;
        // Without compounds every point belongs to the same two colliders: keep the deepest one.
        int first = 0;
        int last = points;
        if (!compound) {
            for (int p = 1; p < points; ++p)
                if (touchDistance(manifold->getContactPoint(p)) < touchDistance(manifold->getContactPoint(first)))
                    first = p;
            last = first + 1;
        }
        for (int p = first; p < last; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            std::uint32_t a = resolveCollider(o0, point.m_index0);
            std::uint32_t b = resolveCollider(o1, point.m_index1);
            if (a == kNoSlot || b == kNoSlot) continue;
            glm::vec3 normal = toGlm(point.m_normalWorldOnB);  // from o1 towards o0
            if (colliders[a].serial > colliders[b].serial) {
                std::swap(a, b);
                normal = -normal;
            }
            TouchingPair pair;
            pair.key = pairKey(colliders[a].serial, colliders[b].serial);
            pair.a = a;
            pair.b = b;
            pair.epochA = colliders[a].epoch;
            pair.epochB = colliders[b].epoch;
            pair.distance = touchDistance(point);
            pair.point = 0.5f * (toGlm(point.getPositionWorldOnA()) + toGlm(point.getPositionWorldOnB()));
            pair.normal = normal;
            pair.trigger = trigger;
            candidates.push_back(pair);
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const TouchingPair& x, const TouchingPair& y) {
        return x.key != y.key ? x.key < y.key : x.distance < y.distance;
    });
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [](const TouchingPair& x, const TouchingPair& y) { return x.key == y.key; }),
                     candidates.end());
}

void PhysicsWorld::State::diffTouchingPairs() {
    contactBegins.clear();
    contactEnds.clear();
    triggerEnters.clear();
    triggerExits.clear();
    nextTouching.clear();

    auto velocityOf = [&](std::uint32_t collider) {
        const std::uint32_t body = colliders[collider].body;
        return body == kNoSlot ? glm::vec3(0.0f) : preStepVelocity[body];
    };
    auto begin = [&](const TouchingPair& p) {
        if (p.distance > kTouchDistance) return;
        nextTouching.push_back(p);
        if (p.trigger) {
            triggerEnters.push_back({colliderId(p.a), colliderId(p.b)});
        } else {
            contactBegins.push_back(
                {colliderId(p.a), colliderId(p.b), p.point, p.normal, velocityOf(p.a) - velocityOf(p.b)});
        }
    };
    // A pair whose collider left the world (or went) ends silently; only a real separation is reported.
    auto stillThere = [&](std::uint32_t slot, std::uint32_t serial, std::uint32_t epoch) {
        const ColliderRecord& c = colliders[slot];
        return c.alive && c.serial == serial && c.epoch == epoch && c.place != ColliderPlace::Out;
    };
    auto end = [&](const TouchingPair& p) {
        if (!stillThere(p.a, static_cast<std::uint32_t>(p.key >> 32), p.epochA) ||
            !stillThere(p.b, static_cast<std::uint32_t>(p.key & 0xFFFFFFFFu), p.epochB))
            return;
        if (p.trigger) triggerExits.push_back({colliderId(p.a), colliderId(p.b)});
        else contactEnds.push_back({colliderId(p.a), colliderId(p.b), p.point, p.normal, glm::vec3(0.0f)});
    };

    std::size_t i = 0, j = 0;
    while (i < candidates.size() || j < touching.size()) {
        if (j == touching.size() || (i < candidates.size() && candidates[i].key < touching[j].key)) {
            begin(candidates[i++]);
        } else if (i == candidates.size() || touching[j].key < candidates[i].key) {
            end(touching[j++]);
        } else {
            const TouchingPair& now = candidates[i++];
            const TouchingPair& before = touching[j++];
            if (now.epochA == before.epochA && now.epochB == before.epochB) nextTouching.push_back(now);
            else begin(now);  // one of them left the world in between: a fresh touch
        }
    }
    std::swap(touching, nextTouching);
}

}  // namespace cc
