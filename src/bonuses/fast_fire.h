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

// What differs between the standard and the photo fast-fire button.
struct FastFireButtonKind {
    ClassWide<int>* timer;       // the bonus timer it ends on
    void (*fastFire)();          // the pool's fast rate without counting
    bool fastFireAfterBlocking;  // the button goes grey before the pool changes (else after)
    void (*normalRate)();        // at the end, before the button is freed; none where the pool restores itself
};

// On the "ButtonFrequencyBalls" button, disabled until its press enables it.
class FastFireButton : public Behaviour {
public:
    Handle<Button> button;

    explicit FastFireButton(const FastFireButtonKind& kind) : kind_(kind) {}

    void onActivate() override;
    void onFrame() override;
    void onDeactivate() override;
    // The press: enabling the behaviour starts fast fire.
    void Enable() { setEnabled(true); }

private:
    void blockButton();
    const FastFireButtonKind& kind_;
};

class FrequencyBallsButton : public FastFireButton {
public:
    // The instance last activated: the special-ball stream ends it.
    static inline ClassWide<Handle<FrequencyBallsButton>> FrequencyBallsButtonScript;
    static const FastFireButtonKind kKind;

    FrequencyBallsButton() : FastFireButton(kKind) {}
    void onActivate() override;
};

class FrequencyBallsButton_PhotoLevel : public FastFireButton {
public:
    static const FastFireButtonKind kKind;
    FrequencyBallsButton_PhotoLevel() : FastFireButton(kKind) {}
};

// What differs between the standard and the photo fast-fire pickup.
struct FastFirePickupKind {
    ClassWide<int>* timer;
    bool findsPartsOnActivation;  // the renderer and collider (else at start)
    void (*hit)();                // what a ball's touch does to the pool
    bool goesAfterHit;            // deactivated a second after the hit (else stays)
    void (*normalRate)();         // the pool back to its rate and counting at the end
    bool hidesTimerAtEnd;
};

// A pickup in the level: a ball that touches it starts fast fire. Child 0 is
// the visual part that goes when the pickup dims, child 1 the hit effect.
class FastFirePickup : public Behaviour {
public:
    bool oneToch = true;
    int invoke = 10;
    Handle<Collider> sphereCollider;   // the photo pickup's GetCollider
    Handle<MeshRenderer> meshRenderer;  // the photo pickup's GetMesh
    float wait = 1.0f;

    explicit FastFirePickup(const FastFirePickupKind& kind) : kind_(kind) {}

    void onStart() override;
    void onActivate() override;
    void onContact(const Contact& contact) override;
    void onFrame() override;

private:
    void findParts();
    void dim();
    const FastFirePickupKind& kind_;
};

class StartSpecialBallFrequency : public FastFirePickup {
public:
    static const FastFirePickupKind kKind;
    StartSpecialBallFrequency() : FastFirePickup(kKind) {}
};

// Photo levels: stays after the hit, and at the end leaves the bonus timer to itself.
class StartSpecialBallFrequencyPhotoLevel : public FastFirePickup {
public:
    static const FastFirePickupKind kKind;
    StartSpecialBallFrequencyPhotoLevel() : FastFirePickup(kKind) {}
};

}  // namespace cc
