#pragma once
// One pooled ball: placed at the firing point when activated, launched at the
// next physics step, destroys a box whose tag equals its BoxTag.
#include <string>

#include "platform/core/behaviour.h"

namespace cc {

class RigidBody;

// What every pooled ball does: placed still at the firing point when it is
// activated, pushed along the firing point's forward axis a step later.
void placeAtFiringPoint(Transform& ball, RigidBody* body);
void launchFromFiringPoint(RigidBody* body, float impulse);

class SphereControl : public Behaviour {
public:
    std::string BoxTag;
    Handle<RigidBody> GetRigidbody;
    bool PoolEnable = false;
    float launchImpulse = 20.0f;

    void onCreate() override;
    void onActivate() override;
    void onPhysicsStep() override;
    void onContact(const Contact& contact) override;
};

}  // namespace cc
