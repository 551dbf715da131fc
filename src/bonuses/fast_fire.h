#pragma once
// Fast fire: while the bonus timer runs the pool fires every 0.05 s and
// spends no balls. Started by the fast-fire button or by a ball hitting a
// fast-fire pickup.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

class Button;
class Collider;
class MeshRenderer;

// On the "ButtonFrequencyBalls" button, disabled until its press enables it.
class FrequencyBallsButton : public Behaviour {
public:
    Handle<Button> button;
    static inline ClassWide<Handle<FrequencyBallsButton>> FrequencyBallsButtonScript;

    void onActivate() override;
    void onFrame() override;
    void onDeactivate() override;
    // The press: enabling the behaviour starts fast fire.
    void Enable() { setEnabled(true); }
};

// A pickup in the level: a ball that touches it starts fast fire. Child 0 is
// the visual part that goes when the pickup dims, child 1 the hit effect.
class StartSpecialBallFrequency : public Behaviour {
public:
    bool oneToch = true;
    int invoke = 10;
    Handle<Collider> sphereCollider;
    Handle<MeshRenderer> meshRenderer;
    float wait = 1.0f;

    void onStart() override;
    void onActivate() override;
    void onContact(const Contact& contact) override;
    void onFrame() override;

private:
    void dim();
};

}  // namespace cc
