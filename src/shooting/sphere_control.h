#pragma once
// One pooled ball: placed at the firing point when activated, launched at the
// next physics step, destroys a box whose tag equals its BoxTag.
#include <string>

#include "platform/core/behaviour.h"

namespace cc {

class RigidBody;

// What every pooled ball does: placed still at the firing point when it is
// activated, pushed along the firing point's forward axis a step later.
class PooledBall : public Behaviour {
public:
    Handle<RigidBody> GetRigidbody;
    bool PoolEnable = false;  // a launch impulse is due
    float launchImpulse = 20.0f;

    void onCreate() override;
    void onActivate() override;
    void onPhysicsStep() override;
};

class SphereControl : public PooledBall {
public:
    std::string BoxTag;

    void onContact(const Contact& contact) override;
};

}  // namespace cc
