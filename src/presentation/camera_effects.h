#pragma once
// The level camera's moves: the glide between the cannon and the viewing
// point, the walking cannon's circling shots, the slow-motion fly-in to the
// last box, and the slow-motion and freeze switches. Other behaviours raise
// the class-wide requests; this one acts on them every physics step.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Camera;

class RotateEffectsCamera : public Behaviour {
public:
    // Physics step at time scale 1; slow motion shortens it in proportion.
    static constexpr float kNormalStep = 0.02f;
    // The walking cannon's shots glide at this speed.
    static constexpr float kWalkingCannonSpeed = 3.0f;
    // The last-box fly-in ends this far from the box, on the viewer's side.
    static constexpr glm::vec3 kLastBoxOffset{0.0f, 0.0f, 5.0f};
    // Where the camera starts before it glides home, in its parent's space.
    static constexpr glm::vec3 kStartLocalPosition{63.81f, 29.85f, -73.04f};

    Handle<GameObject> pointCamRotate;  // the viewing point
    bool StartPosBool = false;          // glide to the viewing point instead of home
    bool SlowMotionBool = false;        // keep the game in slow motion
    bool UpdateChild = true;            // find the points again every frame
    float SlowDownFactor = 0.05f;       // time scale of slow motion

    static inline ClassWide<bool> LastBoxAnimBool{false};
    static inline ClassWide<glm::vec3> pos{glm::vec3(0.0f)};
    static inline ClassWide<bool> OffCannonRotationEffects{false};
    static inline ClassWide<float> SpeedSlerpPos{4.0f};
    static inline ClassWide<bool> SlowMoCannonWalk{false};
    static inline ClassWide<bool> StartPosBoolCannonWalk{false};
    static inline ClassWide<bool> StartPosAnimBoxesBoolCannonWalk{false};
    static inline ClassWide<Handle<GameObject>> pointCamCannon;  // home, behind the cannon
    static inline ClassWide<bool> ButtonSlowMo{false};           // freeze: time scale 0
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<Handle<Camera>> CamMain;

    void onCreate() override;
    void onFrame() override;
    void onPhysicsStep() override;

    // Viewing point: child 0 of child 0 of the scene root; home: child 2 of
    // the parent when it has one.
    void TransformsMoveCamera();
    void ButtonSlowMoBool();
    // The level's scene and camera animations set the two requests through these.
    void SetStartPosBool(bool on) { StartPosBool = on; }
    void SetSlowMotionBool(bool on) { SlowMotionBool = on; }

private:
    void runCannonEffects();
    void runWalkingCannonEffects();
    void flyToLastBox();
    void circleBomb();
    void circleBoxes();
    void glideHomeOnWalkingCannon();
    void setSlowMotion(bool on);
    void showBackButton(bool on);
    float stepFactor(float k) const;
};

}  // namespace cc
