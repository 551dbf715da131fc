#pragma once
// Bonus pickups in a level: a ball that hits one throws the one-colour ball
// or starts the special-ball stream; the random draw shows one now and then.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Animator;

// On each special-ball pickup; its own tag, "DestructOneColor" or
// "DestructAllBoxesBalls", picks the effect. Child 1 is the hit effect.
class ActivateBonusBalls : public Behaviour {
public:
    int arrayIndexSpecBalls = 0;
    Handle<Animator> animActivateBonusBalls;  // not used
    bool OneShot = true;
    float waitFor_10_Sec = 10.0f;
    float waitFor_1_Sec = 1.0f;

    void onActivate() override;
    void onContact(const Contact& contact) override;

private:
    Routine goUnhit();
    Routine hit();
    static void throwOneColourBall();
};

// The shared draw of both level kinds: every WaitTimer seconds an integer
// from 0 to 9; a draw that names a pickup shows it and ends the drawing.
class RandomPickupDraw : public Behaviour {
public:
    int RandomEnableStartBall = 0;
    float WaitTimer = 2.0f;

    void onStart() override;
    void RestartCorut();

    // The pickup draw `r` shows (none for a draw that shows nothing), and
    // whether the draw ends the drawing.
    virtual GameObject* pickupFor(int r, bool& ends) = 0;

private:
    Routine RandomCorutine();
};

class ControlBonusBallsStart : public RandomPickupDraw {
public:
    Handle<GameObject> SpecialBallDestructAllBoxesWithColor;  // tagged "DestructOneColor"
    Handle<GameObject> SpecialBallDestructAllBoxes;           // tagged "DestructAllBoxesBalls"
    Handle<GameObject> StartSpecialBallFrequency;             // the fast-fire pickup

    GameObject* pickupFor(int r, bool& ends) override;
};

// Photo levels: its own child 0 is the only pickup.
class ControlBonusBallsStartPhotoLevel : public RandomPickupDraw {
public:
    GameObject* pickupFor(int r, bool& ends) override;
};

}  // namespace cc
