#pragma once
// Every animated object of a level (box groups that swing, slide or turn,
// bomb carriers) carries AnimatorBoxesControl: it starts the object's
// animation, counts the object among the level's moving objects and obeys
// the freeze bonus, polling one class-wide flag.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/handle.h"

namespace cc {

class Animator;
class PathFollower;

class AnimatorBoxesControl : public Behaviour {
public:
    Handle<Animator> GetBoxesAnimator;
    std::string NameAnimation;
    float SpeedAnimation = 1.0f;
    // The object carries a bomb that follows a spline path.
    bool SplineBool = false;
    float Wait_02_sec = 0.2f;
    // Under the object's child 0: the bomb carrier with a path follower.
    int BombChildInt = 0;
    Handle<AnimatorBoxesControl> GetAnimatorBoxesControl;
    Handle<PathFollower> GetBombSplineFollower;
    float StartSpeedBombFollower = 0.0f;

    // True while the freeze holds every moving object.
    static inline ClassWide<bool> StopAnim{false};
    // Moving objects in the level; standing bombs and PlusAnimObject change it too.
    static inline ClassWide<int> AnimationIntObjects{0};
    static constexpr int kMaxMovingObjects = 10000;

    // The count, clamped to 0..10000 (and written back so): every reader goes through this.
    static int clampedCount();

    void onCreate() override;
    void onStart() override;
    void RestartCorutStopAnimCorutine();

private:
    Routine StopAnimCorutine();
    void findBombFollower();
    void holdFollower(bool frozen);
    bool specialBallCarrier() const;
};

}  // namespace cc
