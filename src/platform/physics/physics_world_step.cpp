#include <algorithm>

#include "platform/core/thread_clock.h"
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
    s.enterQueuedBodies();
    s.applyPendingMoves();
    s.capturePreStepVelocities();
    if (s.stepTiming) {
        const double start = threadSeconds();
        s.world->stepSimulation(dt, 0, dt);
        s.bulletSeconds += threadSeconds() - start;
    } else {
        s.world->stepSimulation(dt, 0, dt);
    }
    s.stepDebris(dt);
    s.followBodiesWithTriggers();
    s.contactBegins.clear();
    s.contactEnds.clear();
    s.triggerEnters.clear();
    s.triggerExits.clear();
    // Events come out in key order (the colliders' creation order), never in Bullet's or a hash map's order.
    s.resolveStartedManifolds();
    s.findNewTouches();
    s.findSweptTouches();
    s.findEndedTouches();
    std::sort(s.contactBegins.begin(), s.contactBegins.end(), [&s](const ContactEvent& x, const ContactEvent& y) {
        return pairKey(s.serials[x.a.slot], s.serials[x.b.slot]) < pairKey(s.serials[y.a.slot], s.serials[y.b.slot]);
    });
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
void PhysicsWorld::setStepTiming(bool on) { state_->stepTiming = on; }
double PhysicsWorld::bulletSeconds() const { return state_->bulletSeconds; }

void PhysicsWorld::State::applyPendingMoves() {
    // In slot order, each once, as a walk over all the bodies would have them.
    std::sort(movesPending.begin(), movesPending.end());
    movesPending.erase(std::unique(movesPending.begin(), movesPending.end()), movesPending.end());
    for (const std::uint32_t slot : movesPending) {
        BodyRecord& b = bodies[slot];
        if (!b.hasPendingMove) continue;
        if (b.settings.isKinematic) {
            // Only the target is set: Bullet derives the body's velocity from the old pose, which pushes.
            // A move spread over several steps takes its even share of what is left.
            if (b.moveStepsLeft > 1) {
                const btTransform& from = b.body->getWorldTransform();
                const btScalar share = btScalar(1) / static_cast<btScalar>(b.moveStepsLeft);
                btTransform part;
                part.setOrigin(from.getOrigin().lerp(b.pendingMove.getOrigin(), share));
                part.setRotation(from.getRotation().slerp(b.pendingMove.getRotation(), share));
                b.body->setWorldTransform(part);
            } else {
                b.body->setWorldTransform(b.pendingMove);
            }
        } else {
            b.body->setCenterOfMassTransform(b.pendingMove);
            wake(*b.body);
        }
    }
}

void PhysicsWorld::State::capturePreStepVelocities() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& b = bodies[i];
        b.fresh = false;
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
        // Still for its own delay: it is ready to sleep, and its island sleeps once all of it is ready. (Debris
        // sleeps by its own integrator.)
        if (!b.settings.debris && b.settings.sleepDelay > 0.0f && b.body->getActivationState() == ACTIVE_TAG &&
            b.body->getDeactivationTime() >= b.settings.sleepDelay)
            b.body->setActivationState(WANTS_DEACTIVATION);
        const bool asleep = !b.settings.isKinematic && b.body->getActivationState() == ISLAND_SLEEPING;
        if (b.settings.isKinematic ? b.hasPendingMove : !asleep) movedBodies.push_back(bodyId(i));
        // Bullet bounded it before its last move and skips sleeping bodies from now on.
        if (asleep && b.awake && !b.settings.debris) world->updateSingleAabb(b.body.get());
        b.awake = !asleep;
        // A spread move goes on at the next step; any other is done.
        if (b.settings.isKinematic && b.hasPendingMove && b.moveStepsLeft > 1) {
            --b.moveStepsLeft;
            continue;
        }
        b.hasPendingMove = false;
    }
    // A spread move goes on; the rest are done.
    std::erase_if(movesPending, [&](std::uint32_t slot) {
        BodyRecord& b = bodies[slot];
        b.listedMove = b.hasPendingMove;
        return !b.listedMove;
    });
}

std::uint32_t PhysicsWorld::State::resolveCollider(const btCollisionObject& o, int childIndex) const {
    const int bits = o.getUserIndex2();
    const auto slot = static_cast<std::uint32_t>(o.getUserIndex());
    if (!(bits & kObjectIsBody)) return slot;
    if (bits & kObjectCompound) {
        const BodyRecord& b = bodies[slot];
        if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= b.childColliders.size()) return kNoSlot;
        return b.childColliders[static_cast<std::size_t>(childIndex)];
    }
    return static_cast<std::uint32_t>(o.getUserIndex3());  // the single collider, or none (-1)
}

// Bullet calls these from inside its step (and from object removal) when a manifold gets its first point or loses
// its last; they only take notes. A starting manifold belongs to a world when both of its objects do; an ending
// one is looked up by address, because its objects may already be gone (Bullet keeps swept contacts of removed
// bodies until it releases them).
namespace {
std::vector<PhysicsWorld::State*>& worlds() {
    static std::vector<PhysicsWorld::State*> list;
    return list;
}
PhysicsWorld::State* ownerOf(const btPersistentManifold& m) {
    auto* s0 = static_cast<PhysicsWorld::State*>(m.getBody0()->getUserPointer());
    auto* s1 = static_cast<PhysicsWorld::State*>(m.getBody1()->getUserPointer());
    return s0 && s0 == s1 ? s0 : nullptr;
}
void manifoldStarted(btPersistentManifold* const& m) {
    if (PhysicsWorld::State* s = ownerOf(*m)) s->onManifoldStarted(*m);
}
void manifoldEnded(btPersistentManifold* const& m) {
    for (PhysicsWorld::State* s : worlds()) s->onManifoldEnded(*m);
}
}  // namespace

void registerManifoldWatcher(PhysicsWorld::State& state) {
    gContactStartedCallback = manifoldStarted;
    gContactEndedCallback = manifoldEnded;
    worlds().push_back(&state);
}

void unregisterManifoldWatcher(PhysicsWorld::State& state) {
    auto& list = worlds();
    list.erase(std::remove(list.begin(), list.end(), &state), list.end());
}

void PhysicsWorld::State::onManifoldStarted(const btPersistentManifold& m) {
    ManifoldEntry& e = liveManifolds[&m];
    if (e.resolved && !e.ignored) return;  // already counted (started again without ending: should not happen)
    e = ManifoldEntry{};
    startedManifolds.push_back(&m);
}

void PhysicsWorld::State::onManifoldEnded(const btPersistentManifold& m) {
    const auto it = liveManifolds.find(&m);
    if (it == liveManifolds.end()) return;
    if (it->second.resolved && !it->second.ignored) {
        const auto pair = pairs.find(it->second.key);
        if (pair != pairs.end()) {
            auto& list = pair->second.manifolds;
            list.erase(std::remove(list.begin(), list.end(), &m), list.end());
            if (list.empty()) emptiedPairs.push_back(it->second.key);
        }
    }
    liveManifolds.erase(it);
}

void PhysicsWorld::State::resolveStartedManifolds() {
    for (const btPersistentManifold* m : startedManifolds) {
        const auto it = liveManifolds.find(m);
        if (it == liveManifolds.end() || it->second.resolved) continue;  // gone again, or seen
        ManifoldEntry& e = it->second;
        e.resolved = true;
        if (m->getNumContacts() == 0) {
            e.ignored = true;
            continue;
        }
        const btManifoldPoint& point = m->getContactPoint(0);
        std::uint32_t a = resolveCollider(*m->getBody0(), point.m_index0);
        std::uint32_t b = resolveCollider(*m->getBody1(), point.m_index1);
        if (a == kNoSlot || b == kNoSlot) {
            e.ignored = true;
            continue;
        }
        if (serials[a] > serials[b]) std::swap(a, b);
        e.key = pairKey(serials[a], serials[b]);
        auto [slot, inserted] = pairs.try_emplace(e.key);
        PairState& p = slot->second;
        if (inserted || p.epochA != epochs[a] || p.epochB != epochs[b]) {
            // A pair seen for the first time, or whose colliders left the world and came back: start afresh.
            // (Same colliders with a new manifold, as when a swept contact hands over to a normal one, go on.)
            p = PairState{};
            p.a = a;
            p.b = b;
            p.epochA = epochs[a];
            p.epochB = epochs[b];
            p.trigger = (m->getBody0()->getUserIndex2() | m->getBody1()->getUserIndex2()) & kObjectTrigger;
        }
        p.manifolds.push_back(m);
        if (!p.touching) nearPairs.push_back(e.key);
    }
    startedManifolds.clear();
}

void PhysicsWorld::State::reportBegin(PairState& p, const btManifoldPoint& point, const btPersistentManifold& m) {
    p.touching = true;
    if (p.trigger) {
        triggerEnters.push_back({colliderId(p.a), colliderId(p.b)});
        return;
    }
    // Bullet's normal points from body1 to body0; ours from b to a.
    const std::uint32_t first = resolveCollider(*m.getBody0(), point.m_index0);
    glm::vec3 normal = toGlm(point.m_normalWorldOnB);
    if (first != p.a) normal = -normal;
    auto velocityOf = [&](std::uint32_t collider) {
        const std::uint32_t body = colliders[collider].body;
        return body == kNoSlot ? glm::vec3(0.0f) : preStepVelocity[body];
    };
    const glm::vec3 at = 0.5f * (toGlm(point.getPositionWorldOnA()) + toGlm(point.getPositionWorldOnB()));
    contactBegins.push_back({colliderId(p.a), colliderId(p.b), at, normal, velocityOf(p.a) - velocityOf(p.b)});
}

void PhysicsWorld::State::findNewTouches() {
    std::sort(nearPairs.begin(), nearPairs.end());
    nearPairs.erase(std::unique(nearPairs.begin(), nearPairs.end()), nearPairs.end());
    std::size_t kept = 0;
    for (const std::uint64_t key : nearPairs) {
        const auto it = pairs.find(key);
        if (it == pairs.end() || it->second.touching || it->second.manifolds.empty()) continue;
        PairState& p = it->second;
        const btPersistentManifold* closest = nullptr;
        int closestPoint = 0;
        float distance = kTouchDistance;
        for (const btPersistentManifold* m : p.manifolds)
            for (int i = 0; i < m->getNumContacts(); ++i)
                if (const float d = touchDistance(m->getContactPoint(i)); d <= distance) {
                    distance = d;
                    closest = m;
                    closestPoint = i;
                }
        if (closest) reportBegin(p, closest->getContactPoint(closestPoint), *closest);
        else nearPairs[kept++] = key;  // still near, not touching: look again after the next step
    }
    nearPairs.resize(kept);
}

// A fast body's swept contact lives for one step and never reaches the manifold callbacks. When the solver pushed
// on it, the pair touched in this step (with the velocities from before the impact); whether the touch goes on is
// known after the next step, when the ordinary contact has taken over or not.
void PhysicsWorld::State::findSweptTouches() {
    std::vector<std::uint64_t> carried;
    carried.swap(sweptPairs);
    const auto& swept = world->sweptManifolds();
    std::vector<std::pair<std::uint64_t, int>> touched;  // key, manifold index
    for (int i = 0; i < swept.size(); ++i) {
        const btPersistentManifold& m = *swept[i];
        if (!ownerOf(m)) continue;
        for (int j = 0; j < m.getNumContacts(); ++j) {
            const btManifoldPoint& point = m.getContactPoint(j);
            if (point.m_appliedImpulse <= 0.0f) continue;
            const std::uint32_t a = resolveCollider(*m.getBody0(), point.m_index0);
            const std::uint32_t b = resolveCollider(*m.getBody1(), point.m_index1);
            if (a == kNoSlot || b == kNoSlot) break;
            touched.emplace_back(serials[a] < serials[b] ? pairKey(serials[a], serials[b]) : pairKey(serials[b], serials[a]), i);
            break;
        }
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end(),
                              [](const auto& x, const auto& y) { return x.first == y.first; }),
                  touched.end());
    for (const auto& [key, index] : touched) {
        const btPersistentManifold& m = *swept[index];
        std::uint32_t a = resolveCollider(*m.getBody0(), m.getContactPoint(0).m_index0);
        std::uint32_t b = resolveCollider(*m.getBody1(), m.getContactPoint(0).m_index1);
        if (serials[a] > serials[b]) std::swap(a, b);
        auto [slot, inserted] = pairs.try_emplace(key);
        PairState& p = slot->second;
        if (inserted || p.epochA != epochs[a] || p.epochB != epochs[b]) {
            p = PairState{};
            p.a = a;
            p.b = b;
            p.epochA = epochs[a];
            p.epochB = epochs[b];
        }
        if (p.touching) continue;
        int deepest = 0;
        for (int j = 1; j < m.getNumContacts(); ++j)
            if (m.getContactPoint(j).m_appliedImpulse > m.getContactPoint(deepest).m_appliedImpulse) deepest = j;
        reportBegin(p, m.getContactPoint(deepest), m);
        if (p.manifolds.empty()) sweptPairs.push_back(key);
    }
    emptiedPairs.insert(emptiedPairs.end(), carried.begin(), carried.end());
    // Bullet would keep them until the next step, pointing at bodies that may be destroyed in between.
    world->releaseSweptManifolds();
}

void PhysicsWorld::State::findEndedTouches() {
    std::sort(emptiedPairs.begin(), emptiedPairs.end());
    emptiedPairs.erase(std::unique(emptiedPairs.begin(), emptiedPairs.end()), emptiedPairs.end());
    // A pair whose collider left the world (or went) ends silently; only a real separation is reported.
    auto stillThere = [&](std::uint32_t slot, std::uint32_t serial, std::uint32_t epoch) {
        const ColliderRecord& c = colliders[slot];
        return c.alive && serials[slot] == serial && epochs[slot] == epoch && c.place != ColliderPlace::Out;
    };
    for (const std::uint64_t key : emptiedPairs) {
        const auto it = pairs.find(key);
        if (it == pairs.end() || !it->second.manifolds.empty()) continue;  // found again in the same step
        const PairState& p = it->second;
        if (p.touching && stillThere(p.a, static_cast<std::uint32_t>(key >> 32), p.epochA) &&
            stillThere(p.b, static_cast<std::uint32_t>(key & 0xFFFFFFFFu), p.epochB)) {
            if (p.trigger) triggerExits.push_back({colliderId(p.a), colliderId(p.b)});
            else contactEnds.push_back({colliderId(p.a), colliderId(p.b), glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f)});
        }
        pairs.erase(it);
    }
    emptiedPairs.clear();
}

}  // namespace cc
