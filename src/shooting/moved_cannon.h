#pragma once
// Aiming: a drag moves target angles; the cannon eases towards them every
// physics step. Turn on the local Y axis, tilt on the local Z axis.
#include <glm/vec2.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "shooting/swipe_bank.h"

namespace cc {

class Slider;

class MovedCannon : public Behaviour {
public:
    Handle<GameObject> Cannon;
    Handle<GameObject> CannonRotaObjectY;
    float YRotation = 0, XRotation = 0;
    float currYRotation = 0, currZRotation = 0;
    float YRotationVelocity = 0, XRotationVelocity = 0;
    bool WorkRotationBool = true;
    Handle<Slider> SliderSensValue;
    float DPIdisplay = 0;
    Handle<GameObject> FPS_text;

    static inline ClassWide<float> sensTouch{0.98f};
    static inline ClassWide<float> smoothDampTime{0.2f};
    static inline ClassWide<float> sens{3.0f};

    static constexpr float kMinTilt = -90.0f;
    static constexpr float kMaxTilt = 30.0f;

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

private:
    void swipeStep(glm::vec2 d);
    SwipeBank swipe_;
};

// The older variant: fixed steps per physics step.
class OldMovedCannon : public Behaviour {
public:
    Handle<GameObject> Cannon;
    float YRotation = 0, XRotation = 0;
    float currYRotation = 0, currZRotation = 0;
    float YRotationVelocity = 0, XRotationVelocity = 0;
    bool WorkRotationBool = true;
    Handle<Slider> SliderSensValue;
    float sensTouchCorrect = 0.6f;

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
};

// The start steps every swipe-aiming behaviour shares: the frame rate that
// keeps each frame's swipe small, the slider at the stored sensitivity (else
// `fallbackSens`), the first-run sensitivity markers, and the frame counter
// outside the training scenes.
void startSwipeAiming(const Handle<Slider>& slider, float fallbackSens, const Handle<GameObject>& fpsText);

// What a swipe of `d` pixels turns, in degrees: {turn, tilt}. The larger
// component decides; an upward swipe lowers the tilt; equal ones do nothing.
glm::vec2 swipeTurn(glm::vec2 d, float sens, float dpi, float turnPerInch, float tiltPerInch);

// Critically damped spring towards a target (no overshoot, about smoothTime
// to arrive); velocity carries the spring's state between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace cc
