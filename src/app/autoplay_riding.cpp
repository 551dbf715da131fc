#include "app/autoplay_riding.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace cc {

namespace {
// Down through a stack on the deck: this many bodies at most, and no further than this.
constexpr int kMostRidersBelow = 6;
constexpr float kDeepestDeck = 6.0f;
constexpr float kPastHit = 0.02f;

// The kinematic body right below `rider`, through the loose bodies stacked on it; none if the
// first thing that stays put below it is not one.
RigidBody* deckBelow(GameObject& rider) {
    PhysicsSystem* physics = currentPhysics();
    if (!physics) return nullptr;
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    // A ray begun inside a body does not meet it: from the rider's middle.
    glm::vec3 from = rider.transform().position();
    float left = kDeepestDeck;
    for (int i = 0; i < kMostRidersBelow && left > 0.0f; ++i) {
        const auto hit = physics->rayCast(from, down, left, kAllLayers, true);
        if (!hit || !hit->collider) return nullptr;
        RigidBody* body = hit->collider->attachedRigidbody();
        if (!body) return nullptr;  // the floor or a static block
        if (body->isKinematic()) return body;
        // Its own body or one it stands on: on down past it.
        from = hit->point + down * kPastHit;
        left -= hit->distance + kPastHit;
    }
    return nullptr;
}

glm::mat4 poseMatrix(const GameObject& o, const glm::vec3& position, const glm::vec3& eulerDegrees) {
    const Transform* parent = o.transform().parent();
    const glm::mat4 parentWorld = parent ? parent->localToWorld() : glm::mat4(1.0f);
    return parentWorld * glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(quatFromEulerDegrees(eulerDegrees));
}
}  // namespace

std::optional<glm::vec3> whereRidingAfter(GameObject& rider, float seconds) {
    RigidBody* deck = deckBelow(rider);
    if (!deck) return std::nullopt;
    const GameObject& carrier = deck->gameObject();
    for (GameObject* o = &deck->gameObject(); o; o = o->parent()) {
        const Animator* animator = o->getComponent<Animator>();
        glm::vec3 nowAt, nowTurn, thenAt, thenTurn;
        if (!animator || !animator->localPoseAhead(carrier, 0.0f, nowAt, nowTurn)) continue;
        animator->localPoseAhead(carrier, seconds, thenAt, thenTurn);
        // The deck's move from its pose now to its pose then, applied to what stands on it.
        const glm::mat4 move = poseMatrix(carrier, thenAt, thenTurn) * glm::inverse(poseMatrix(carrier, nowAt, nowTurn));
        return glm::vec3(move * glm::vec4(rider.transform().position(), 1.0f));
    }
    return std::nullopt;
}

}  // namespace cc
