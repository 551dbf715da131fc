#pragma once
// The special-ball stream: while the bonus timer runs, the ordinary pool is
// off and a pool of special balls fires one ball every 0.5 s; a special ball
// destroys any box it touches. ControlEnableScripts switches between the two
// pools; the update-control driver steps whichever is on.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "platform/core/rhythm.h"
#include "shooting/sphere_control.h"

namespace cc {

class Animator;
class Button;
class RigidBody;
class poolBalls;

// On the ordinary pool's object; disabled until the stream starts.
class PoolSpecialBalls : public Behaviour {
public:
    // The special-ball groups; each group's children are its pooled balls.
    std::vector<Handle<GameObject>> SpecialBall;
    Handle<GameObject> pointSphere;  // not used: the balls place themselves
    float force = 20.0f;             // not used: the balls carry their own impulse
    Handle<PoolSpecialBalls> PoolSpecialBallsScript;
    Handle<poolBalls> poolBallsScript;
    float WaitTime = 0.3f;
    float WaitTime2 = 0.2f;
    bool shotStart = false;
    int SpecialBallcurrentIndex = 0;

    static inline ClassWide<Handle<PoolSpecialBalls>> GetPoolSpecialBalls;
    static inline ClassWide<float> SphereDrop1{0.0f};
    static inline ClassWide<float> SphereDrop2{0.0f};
    static inline ClassWide<int> arraySpecBalls{0};
    // The group in SpecialBall that fires.
    static inline ClassWide<int> SpecialBallArrayColors{0};

    static constexpr int kStreamLine = 4;

    void onCreate() override;
    void onStart() override;
    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;

    // Called by UpdateControl1 every physics step while this pool is enabled.
    void PoolSpecialBallsFixedUpdate();
    void stopCorut();
    // Special balls launched since the level started (tests read it).
    int launched() const { return launched_; }

private:
    void setOrdinaryPool(bool on);
    Rhythm firing_;
    int launched_ = 0;
};

// On every pooled special ball (tagged "DestructAllBoxesBalls").
class SpecialBallDestructAllBoxes : public PooledBall {
public:
    static constexpr const char* kBoxLayer = "redANDgreenANDyellowBoxes";

    void onContact(const Contact& contact) override;
};

// On the pools' object: turns the special pool on while the stream is wanted
// and firing is allowed, and keeps the two pools from running together.
class ControlEnableScripts : public Behaviour {
public:
    float WaitTimer = 0.3f;

    static inline ClassWide<bool> SpecialBallScriptEnableBool{false};
    static inline ClassWide<bool> poolBallsEnable{false};
    static inline ClassWide<bool> poolSpecialBallsEnable{false};
    static inline ClassWide<Handle<PoolSpecialBalls>> PoolSpecialBallsScript;
    static inline ClassWide<Handle<poolBalls>> poolBallsScript;
    static inline ClassWide<Handle<GameObject>> tr;

    void onStart() override;
    void RestartCorut();
    void EnableScriptsFunc();
    // One pass of the switch, in the order the stream relies on.
    static void check();

private:
    Routine ActivateSpecialBalls();
};

// On the "ButtonDestructAllBoxes" button; its press calls StartTimer.
class DestructAllBallsButton : public Behaviour {
public:
    Handle<Button> button;  // not used
    void StartTimer();
    // The stream start shared by the button and the all-boxes pickup.
    static void startStream(int group);
};

// The animator that plays the special balls' start effect.
class AnimatorStartSpecialBalls : public Behaviour {
public:
    static inline ClassWide<Handle<Animator>> AnimationStartSpecialBalls;
    void onStart() override;
    static void AnimatorStartSpecialBallsFunc();
    void AnimatorStartSpecialBallsOp() { AnimatorStartSpecialBallsFunc(); }
};

}  // namespace cc
