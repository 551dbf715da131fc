/*
 * Takes a pooled ball from activation through launch to its hits. Activation places the ball and
 * raises PoolEnable, and the next physics step spends that flag on one impulse, so each activation
 * gives at most one push. Contacts then choose between destroying a box, sparks with a thud, and a
 * touch sound.
 */
#include "shooting/sphere_control.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/effects/effects_system.h"
#include "platform/physics/rigid_body.h"
#include "presentation/audio_control.h"
#include "shooting/cannon_ball_control.h"

namespace cc {

void PooledBall::onCreate() { GetRigidbody = Handle<RigidBody>(gameObject().getComponent<RigidBody>()); }

void PooledBall::onActivate() {
    PoolEnable = false;
    if (GameObject* point = CannonBallControl::PointPoolSpheres.get().get())
        transform().setPose(point->transform().position(), point->transform().rotation());
    // An impulse adds to the present velocity, so speed left from an earlier flight would bend the
    // new launch.
    if (RigidBody* body = GetRigidbody.get()) body->setVelocity(glm::vec3(0.0f));
    PoolEnable = true;
}

void PooledBall::onPhysicsStep() {
    if (!PoolEnable) return;
    GameObject* point = CannonBallControl::PointPoolSpheres.get().get();
    if (RigidBody* body = GetRigidbody.get(); point && body)
        body->addForce(point->transform().forward() * launchImpulse, ForceMode::Impulse);
    // Cleared even when the point or the body is missing, so that launch is dropped, not retried.
    PoolEnable = false;
}

namespace {
bool isColourBox(const std::string& tag) { return tag == "redBoxes" || tag == "greenBoxes" || tag == "blueBoxes"; }
}  // namespace

void SphereControl::onContact(const Contact& contact) {
    GameObject* other = contact.object;
    if (!other) return;
    if (other->tag() == BoxTag) engine().destroy(other);
    if (other->tag() != BoxTag && isColourBox(other->tag())) {
        // A box of another colour only takes a knock: sparks and a soft thud say so.
        if (auto* fx = engine().system<EffectsSystem>()) fx->loose().burst(contact.point, contact.normal, 12);
        AudioControl::AudioBallThudFunc();
    } else if (other->tag() != "floor") {
        AudioControl::AudioBallTouchFunc();
    }
}

}  // namespace cc

using cc::SphereControl;
CC_REGISTER_COMPONENT(SphereControl) {
    t.field("BoxTag", &SphereControl::BoxTag);
    // The member belongs to PooledBall, so its pointer has the base's type; the cast makes it one
    // of SphereControl.
    t.field("launchImpulse", static_cast<float SphereControl::*>(&cc::PooledBall::launchImpulse));
}
