/*
 * Flies a bird to its box, lets it sit there, then sends it back and removes it. onPhysicsStep
 * drives this with two flags, flyToPoint for the way there and FlyAway for leave to depart, and
 * onContact switches from one to the other when the bird touches the box. A missing box, a bomb in
 * progress or enough elapsed steps then makes it go.
 */
#include "features/bird_move_to_pos.h"

#include <cmath>

#include "bonuses/standing_bomb.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/rigid_body.h"
#include "presentation/audio_control.h"

namespace cc {

// Turns the direction and blends the length separately. From (1,0,0) to (0,3,0) at t = 0.5 the
// length is 2 and the turn 45 degrees, about (1.41, 1.41, 0). Positions passed in count as vectors
// from the world origin, so the path bends around it.
glm::vec3 slerpVectors(const glm::vec3& from, const glm::vec3& to, float t) {
    const float a = glm::length(from), b = glm::length(to);
    const float length = a + (b - a) * t;
    // A vector of almost no length has no direction to turn, so a straight blend avoids dividing
    // by zero.
    if (a < 1e-6f || b < 1e-6f) return from + (to - from) * t;
    const glm::vec3 u = from / a, v = to / b;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float cosAngle = glm::clamp(glm::dot(u, v), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    if (angle < 1e-5f) return u * length;
    // Opposite directions: any axis at right angles will do.
    glm::vec3 axis = glm::cross(u, v);
    if (glm::length(axis) < 1e-6f) {
        axis = glm::cross(u, glm::vec3(1, 0, 0));
        // When u itself lies along x, the first try gives zero as well, and y is used.
        if (glm::length(axis) < 1e-6f) axis = glm::cross(u, glm::vec3(0, 1, 0));
    }
    axis = glm::normalize(axis);
    const float turn = angle * t;
    // Rodrigues' rotation of u about the axis.
    const glm::vec3 d = u * std::cos(turn) + glm::cross(axis, u) * std::sin(turn) +
                        axis * glm::dot(axis, u) * (1.0f - std::cos(turn));
    return glm::normalize(d) * length;
}

void BirdMoveToPos::onStart() {
    anim = Handle<Animator>(gameObject().getComponent<Animator>());
    tr = Handle<GameObject>(&gameObject());
    AudioControl::AudioBirdFunc();
    BoxTouchBool = false;
    OneTouch = true;
    flyToPoint = true;
    FlyAway = false;
    // Class-wide, so a false can be left from earlier, and onPhysicsStep would take it as a sign
    // to leave.
    bomb::oneToch = true;
    BombPhotoLevel::oneToch = true;
}

void BirdMoveToPos::moveTo(const glm::vec3& to, float factor) {
    // The factor applies to what is left from the present position, so the bird slows as it nears:
    // 0.1 on each step would leave 90%, then 81% of the angle.
    const glm::vec3 at = slerpVectors(gameObject().transform().position(), to, factor);
    RigidBody* body = gameObject().getComponent<RigidBody>();
    if (body && body->isKinematic())
        body->movePosition(at);
    else
        gameObject().transform().setPosition(at);
}

void BirdMoveToPos::onPhysicsStep() {
    ++timeBird;
    GameObject* box = Box.get();
    // A box already marked for destruction counts as gone, so the bird does not go on flying to
    // it.
    if (box && box->isDestroyPending()) box = nullptr;
    if (flyToPoint) {
        if (BoxTouchBool || !box) {
            flyToPoint = false;
            // With no box the test below passes in this same step, and the bird turns back at
            // once.
            FlyAway = true;
        } else {
            moveTo(box->transform().position(), kToBoxFactor);
        }
    }
    // timeBird runs from the bird's first step, not from its landing, so a long flight shortens
    // the sitting.
    if (FlyAway && (!box || !bomb::oneToch || !BombPhotoLevel::oneToch || timeBird > kSitSteps)) {
        if (Animator* a = anim.get()) a->setBool("flying", true);
        if (GameObject* back = StartBirdPos.get()) moveTo(back->transform().position(), kBackFactor);
        flyToPoint = false;
        if (timeBird > kRemoveSteps) engine().destroy(gameObject().parent() ? gameObject().parent() : &gameObject());
    }
}

void BirdMoveToPos::onContact(const Contact& contact) {
    // OneTouch lets a single contact through; a later one would set "flying" to false on a bird
    // that is already leaving.
    if (!OneTouch || !contact.object || contact.object->name() != nameBox) return;
    AudioControl::AudioBirdFunc();
    flyToPoint = false;
    FlyAway = true;
    BoxTouchBool = true;
    if (Animator* a = anim.get()) a->setBool("flying", false);
    OneTouch = false;
}

}  // namespace cc

using cc::BirdMoveToPos;
CC_REGISTER_COMPONENT(BirdMoveToPos) {
    t.field("Box", &BirdMoveToPos::Box);
    t.field("StartBirdPos", &BirdMoveToPos::StartBirdPos);
    t.field("nameBox", &BirdMoveToPos::nameBox);
}
