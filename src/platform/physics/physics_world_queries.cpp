/*
 * Answers which colliders a sphere touches and what a ray hits first, at the bodies' current
 * poses. Both queries bring the Bullet world up to date, then run Bullet's own test with a
 * callback that drops triggers per object and layers per collider. The callbacks gather collider
 * slots, which become ids only at the end. The sphere query adds debris from a separate pass
 * before it sorts.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_state.h"

namespace cc {

namespace {

bool onMask(std::uint32_t mask, int layer) { return (mask >> static_cast<unsigned>(layer)) & 1u; }

// Notes a slot for each contact point that passes, so a collider may be listed several times;
// overlapSphere removes the repeats.
class SphereOverlap : public btCollisionWorld::ContactResultCallback {
public:
    SphereOverlap(const PhysicsWorld::State& state, const btCollisionObject& probe, std::uint32_t mask,
                  bool includeTriggers)
        : state_(state), probe_(probe), mask_(mask), includeTriggers_(includeTriggers) {}

    // Replaces Bullet's own group and mask test. Layers cannot be judged here, since one compound
    // object may hold colliders of different layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return includeTriggers_ || !(o->getUserIndex2() & kObjectTrigger);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f) return 0.0f;  // Bullet also reports near misses
        // The probe may come on either side, and the child index has to be taken from the same
        // side as the other object.
        const bool probeFirst = w0->getCollisionObject() == &probe_;
        const btCollisionObject& other = *(probeFirst ? w1 : w0)->getCollisionObject();
        const std::uint32_t slot = state_.resolveCollider(other, probeFirst ? index1 : index0);
        if (slot != kNoSlot && onMask(mask_, state_.colliders[slot].settings.layer)) found.push_back(slot);
        return 0.0f;
    }

    std::vector<std::uint32_t> found;

private:
    const PhysicsWorld::State& state_;
    const btCollisionObject& probe_;
    std::uint32_t mask_;
    bool includeTriggers_;
};

// Keeps the nearest accepted hit. Each one shortens the ray through m_closestHitFraction, which
// starts at 1, the far end.
class ClosestRay : public btCollisionWorld::RayResultCallback {
public:
    ClosestRay(const PhysicsWorld::State& state, std::uint32_t mask, bool ignoreTriggers)
        : state_(state), mask_(mask), ignoreTriggers_(ignoreTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !(ignoreTriggers_ && (o->getUserIndex2() & kObjectTrigger));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Children of a compound come with their index; a hit on a filtered child keeps the search going.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const std::uint32_t slot = state_.resolveCollider(*r.m_collisionObject, child);
        // Handing back the unchanged fraction leaves the ray at its length, so colliders behind a
        // filtered one are still found.
        if (slot == kNoSlot || !onMask(mask_, state_.colliders[slot].settings.layer)) return m_closestHitFraction;
        // Without the test on `hit`, a first hit exactly at the ray's end (fraction 1) would be
        // refused. Among equal fractions the first reported stays.
        if (r.m_hitFraction >= m_closestHitFraction && hit != kNoSlot) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = slot;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    std::uint32_t hit = kNoSlot;
    btVector3 normal{0.0f, 0.0f, 0.0f};

private:
    const PhysicsWorld::State& state_;
    std::uint32_t mask_;
    bool ignoreTriggers_;
};

}  // namespace

// Queued bodies enter before the bounds are renewed. With old bounds Bullet would look for moved
// bodies where they used to be. The flag lets further queries skip the work until something sets
// it again.
void PhysicsWorld::prepareQueries() {
    State& s = *state_;
    s.enterQueuedBodies();
    if (s.aabbsStale) {
        s.world->updateAabbs();  // bodies moved since Bullet last bounded them
        s.aabbsStale = false;
    }
}

std::vector<ColliderId> PhysicsWorld::overlapSphere(glm::vec3 centre, float radius, std::uint32_t layerMask,
                                                    bool includeTriggers) {
    State& s = *state_;
    std::vector<ColliderId> result;
    // Written this way round so that a NaN radius also gives an empty result.
    if (!(radius > 0.0f)) return result;
    prepareQueries();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    SphereOverlap overlap(s, probe, layerMask, includeTriggers);
    s.world->contactTest(&probe, overlap);
    // Has to come before the sort, so that debris is ordered and rid of repeats with the rest. It
    // filters by layer itself and is not told about includeTriggers.
    s.overlapDebris(centre, radius, layerMask, overlap.found);
    // Creation order makes the result independent of the order Bullet reports in, and brings
    // repeats together for the unique below. Slots 7, 2, 7 with serials 12 for slot 7 and 30 for
    // slot 2 become 7, 7, 2 and then 7, 2.
    std::sort(overlap.found.begin(), overlap.found.end(), [&](std::uint32_t a, std::uint32_t b) {
        return s.serials[a] < s.serials[b];
    });
    overlap.found.erase(std::unique(overlap.found.begin(), overlap.found.end()), overlap.found.end());
    result.reserve(overlap.found.size());
    for (std::uint32_t slot : overlap.found) result.push_back(s.colliderId(slot));
    return result;
}

std::optional<RayHit> PhysicsWorld::rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            std::uint32_t layerMask, bool ignoreTriggers) {
    State& s = *state_;
    const float length = glm::length(direction);
    // A zero direction cannot be normalised and an infinite distance has no end point for Bullet;
    // NaN in either fails these tests too.
    if (!(maxDistance > 0.0f) || !(length > 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
    prepareQueries();
    const glm::vec3 end = origin + direction / length * maxDistance;
    ClosestRay ray(s, layerMask, ignoreTriggers);
    s.world->rayTest(toBt(origin), toBt(end), ray);
    if (ray.hit == kNoSlot) return std::nullopt;
    RayHit hit;
    hit.collider = s.colliderId(ray.hit);
    // The fraction counts along the whole ray, whatever the length of `direction`: with direction
    // (0, 0, 2), maxDistance 10 and a hit at fraction 0.25, the distance is 2.5.
    hit.distance = ray.m_closestHitFraction * maxDistance;
    hit.point = origin + (end - origin) * ray.m_closestHitFraction;
    hit.normal = glm::normalize(toGlm(ray.normal));
    return hit;
}

}  // namespace cc
