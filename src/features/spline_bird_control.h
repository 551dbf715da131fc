#pragma once
// A bird flying along a spline path. It perches now and then and idles with a
// random animation, turns round at random or when its ray meets another bird
// or the walking cannon, hops left and right, rises and sinks, and two of the
// path's control points move at random among candidate places. The path's
// triggers start all of it through the public operations below.
//
// The bird group's tree, by child index:
//   root
//     #0 the bird (Bird), with the path follower
//       #0 the body (BirdGetChild), which turns and rises
//         #0 the model, with the animator and CollisionsControl
//         #1 the ray point (BirdPointRay)
//     #1 the path group
//       #0 candidate sets: #0 for control point 2 (3 places), #1 for control point 7 (4 places)
//       #1 the spline path, with this behaviour
#include <string>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace cc {

class Animator;
class PathFollower;
class SplinePath;

class SplineBirdControl : public Behaviour {
public:
    Handle<SplinePath> GetSplineComputer;
    Handle<GameObject> Bird;  // set in the scene; a path without its bird is a data error
    Handle<PathFollower> GetSplineFollower;
    Handle<Animator> GetBirdAnimator;
    bool BirdRotate_180 = false;
    bool BirdRotate_0 = false;
    bool BirdStartMove = false;  // the body rises to GetVector3; else it sinks to rest
    bool TriggerStopBool = false;  // a perch is under way
    bool IfCannonTouch = false;
    Handle<GameObject> SplinePoint_3_RandomPoints;
    Handle<GameObject> SplinePoint_8_RandomPoints;
    Handle<GameObject> BirdGetChild;
    Handle<GameObject> BirdPointRay;
    float Wait_3_5_Sec = 3.5f;
    float Wait_2_Sec = 2.0f;
    float Wait_1_Sec = 1.0f;
    float RayDistance = 6.0f;
    glm::vec3 GetVector3{0.0f, 0.55f, 0.0f};

    // Flight speeds, world units per second.
    static constexpr float kFreeSpeed = 10.0f;
    static constexpr float kTurnedSpeed = 4.0f;
    static constexpr float kHopsSpeed = 3.0f;
    static constexpr float kBumpedSpeed = 7.0f;
    static constexpr float kRayAfterPerch = 12.03f;
    // The layer the obstacle ray ignores: the ruins.
    static constexpr int kRayIgnoredLayer = 8;
    static constexpr float kRiseRate = 0.2f;  // units per second of the body's rise and sink
    // The path trigger a random turn switches off: group 0, trigger 2.
    static constexpr size_t kTurnTriggerGroup = 0, kTurnTrigger = 2;

    void onStart() override;
    void onFrame() override;

    // Bound to path triggers in the scene.
    void StartCorutRandomChange_3_PointSplinePosition();
    void StartCorutRandomChange_8_PointSplinePosition();
    void StartCorutRandomChangePointSplinePosition();
    void StartRandomRotateBirdCorut();
    void StartCorutBirdRightAndLeftJump();
    void Stop();
    // Speed 0 and "flying" off.
    void TestStopBird();

    // Fires one idle trigger drawn at random.
    void RandomBirdAnimations();

    // Scene-data rule: the bird must be set, as the body is found through it.
    std::string checkData() const;

    // Helpers on the follower and the animator that skip what is gone.
    float speed() const;
    void setSpeed(float s);
    int direction() const;
    void setDirection(int d);
    void setFlying(bool on);

private:
    Routine RotateIfObstacle();
    Routine RandomRotateBirdCorut();
    Routine RandomChangePointSplinePosition();
    Routine CorutStartBirdRightAndLeftJump();
    Routine RandomChangePoint(size_t point, Handle<GameObject> candidates, int count);
    void castObstacleRay();
    void turnBody();
    void raiseBody();
    void setTurnTrigger(bool enabled);
};

// On the bird's model: a bump by the walking cannon startles the bird.
class CollisionsControl : public Behaviour {
public:
    Handle<PathFollower> GetSplineFollower;  // on the bird, the model's grandparent
    Handle<Animator> GetAnimator;
    Handle<SplineBirdControl> GetSplineBirdControl;  // on child 1 of child 1 of the group's root

    static constexpr const char* kCannonTag = "WallkingCannon";

    void onStart() override;
    void onContact(const Contact& contact) override;
};

}  // namespace cc
