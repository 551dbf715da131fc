#pragma once
// The one-colour special ball: the first coloured box it touches makes every
// box of that colour go, with a camera show; landing on the floor first is a
// miss. Firing is held from its throw until it is done.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Collider;
class MeshRenderer;

class SpecialBallDestructAllBoxesWithTag : public Behaviour {
public:
    bool oneTouch = true;
    Handle<Collider> colliderSpecialBallDestructAllBoxesWithTag;
    Handle<MeshRenderer> MeshRendererSpecialBallDestructAllBoxesWithTag;
    float Wait_1_sec = 1.0f;
    float Wait_1_sec_RealTime = 1.0f;
    float Wait_4_sec = 4.0f;
    float Wait_2_sec_RealTime = 2.0f;
    // A ball that never meets a coloured box or the floor (stuck on a ledge,
    // out over the fence) counts as a miss after this long, so firing returns.
    float MissAfterSeconds = 8.0f;

    static constexpr const char* kButtonCloneName = "SpecialBallsDestructOneColorForButton(Clone)";
    static constexpr int kMissedLine = 1;

    void onCreate() override;
    void onStart() override;
    void onActivate() override;
    void onContact(const Contact& contact) override;

private:
    Routine cameraShow();
    Routine miss();
    Routine missWhenLost();
    void finish();
    bool done_ = false;
};

// Throws the one-colour ball from the cannon's firing point after a 3-second
// hold, for the "DestructOneColor" button and pickup.
class OneColourBallLauncher : public Behaviour {
public:
    std::string BallTemplate = "one_colour_ball";
    float Wait_3sec = 3.0f;
    float launchImpulse = 20.0f;

    static inline ClassWide<Handle<OneColourBallLauncher>> Launcher;
    // A throw is counting down.
    static inline ClassWide<bool> Throwing{false};

    void onStart() override;
    void Throw();
    // The throw of the level's launcher, if it has one.
    static void throwFromLevel();

private:
    Routine countDown();
};

}  // namespace cc
