#include "shooting/sphere_control.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/rigid_body.h"
#include "presentation/audio_control.h"
#include "shooting/cannon_ball_control.h"

namespace cc {

void SphereControl::onCreate() { GetRigidbody = Handle<RigidBody>(gameObject().getComponent<RigidBody>()); }

void placeAtFiringPoint(Transform& ball, RigidBody* body) {
    if (GameObject* point = CannonBallControl::PointPoolSpheres.get().get())
        ball.setPose(point->transform().position(), point->transform().rotation());
    if (body) body->setVelocity(glm::vec3(0.0f));
}

void launchFromFiringPoint(RigidBody* body, float impulse) {
    GameObject* point = CannonBallControl::PointPoolSpheres.get().get();
    if (point && body) body->addForce(point->transform().forward() * impulse, ForceMode::Impulse);
}

void SphereControl::onActivate() {
    PoolEnable = false;
    placeAtFiringPoint(transform(), GetRigidbody.get());
    PoolEnable = true;
}

void SphereControl::onPhysicsStep() {
    if (!PoolEnable) return;
    launchFromFiringPoint(GetRigidbody.get(), launchImpulse);
    PoolEnable = false;
}

void SphereControl::onContact(const Contact& contact) {
    GameObject* other = contact.object;
    if (!other) return;
    if (other->tag() == BoxTag) engine().destroy(other);
    if (other->tag() != "floor") AudioControl::AudioBallTouchFunc();
}

}  // namespace cc

using cc::SphereControl;
CC_REGISTER_COMPONENT(SphereControl) {
    t.field("BoxTag", &SphereControl::BoxTag);
    t.field("launchImpulse", &SphereControl::launchImpulse);
}
