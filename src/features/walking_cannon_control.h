#pragma once
// The walking cannon: a wheeled cannon the player drives with two hold
// buttons and aims by swiping. Its root carries WalkingCannonControl, which
// takes the firing point and the camera over from the standing cannon and
// plays the intro (the camera circles it) before firing resumes.
//
// Template layout by child index from the root:
//   0                     the point the intro's camera circles
//   1                     Body: the driven rigid body; its yaw is the steering
//   1/0/0/1               Wheel: spins while driving
//   1/0/7                 Cannon: the barrel; its pitch is the aim
//   Cannon/4              SperesPosition: the muzzle; child 0 the laser anchor,
//                         the firing point becomes child 1
//   Cannon/5              the camera's parent; child 2 PointCameraCannon, and
//                         the standing cannon's camera point becomes child 3
#include <glm/glm.hpp>

#include "bonuses/orbit_points.h"
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

struct BallPoolKind;

// What the walking cannon does differently in the two level kinds.
struct WalkingCannonKind {
    ClassWide<Handle<GameObject>>* driveButtons;  // the drive buttons it shows (ButtonsControl's handle)
    const char* buttonsShownLog;                  // a debug line when they show, or null
    void (*holdFiring)(bool held);                // stops the stream for the intro and resumes it after
    const BallPoolKind* pool;                     // the pool it is placed in front of, then moved to the origin
    ClassWide<Handle<GameObject>>* bonusButton;   // the bonus panel's walking-cannon button, hidden once it is in
};

extern const WalkingCannonKind kStandardWalkingCannon;
extern const WalkingCannonKind kPhotoWalkingCannon;

// The running level's: the photo kind in a photo level, the standard kind in any other.
const WalkingCannonKind& walkingCannonKind();

class WalkingCannonControl : public Behaviour {
public:
    // The camera circles at this rate during the intro, degrees a second.
    static constexpr float kCircleDegreesPerSecond = 120.0f;
    // Where the camera point settles, in its parent's space.
    static constexpr glm::vec3 kSettledCameraPoint{-0.003f, 0.29f, -2.95f};
    static constexpr float kSettleRate = 6.0f;
    // The yaw the vehicle's root turns to once the intro is over.
    static constexpr float kRootYaw = -90.0f;

    Handle<GameObject> SperesPosition;

    static inline ClassWide<Handle<GameObject>> Body, Cannon, Wheel, PointCameraCannon, CameraCannon, tr;
    static inline ClassWide<bool> RotateAroundCannon{true};
    static inline ClassWide<bool> StartRotateAroundBool{true};

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;

private:
    Routine StartRotateAroundWalkingCannon();
    void takeFiringPoint();
    void circleCamera();
    void settleCamera();
    void turnRoot();
};

}  // namespace cc
