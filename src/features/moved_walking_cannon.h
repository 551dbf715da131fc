#pragma once
// Aiming the walking cannon: a swipe steers its body (yaw) and pitches its
// barrel, eased every physics step; the pitch target stays within 8..139.
// While the drive-forward button is held, drags from the touch surface steer
// by fixed steps instead (the swipe reads the first touch, the button's).
#include <map>

#include <glm/vec2.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "shooting/swipe_bank.h"

namespace cc {

class Image;
class Slider;

class MovedWalkingCannon : public Behaviour {
public:
    static constexpr float kMinPitch = 8.0f;
    static constexpr float kMaxPitch = 139.0f;
    static constexpr float kTurnDegreesPerInch = 50.0f;
    static constexpr float kPitchDegreesPerInch = 40.0f;

    float YRotation = 0, XRotation = 0;
    float DPIdisplay = 0;
    float currZRotation = 0, currYRotation = 0;
    float XRotationVelocity = 0, YRotationVelocity = 0;
    bool WorkRotationBool = true;
    Handle<Slider> SliderSensValue;
    Handle<GameObject> FPS_text;
    // Lets drags steer without the drive button; off in play.
    bool dragWithoutButton = false;

    static inline ClassWide<float> sens{3.0f};
    static inline ClassWide<float> sensTouch{1.3f};
    static inline ClassWide<float> smoothDampTime{0.2f};
    static inline ClassWide<bool> RayCastBool{true};
    static inline ClassWide<bool> WorkTouch{true};
    static inline ClassWide<Handle<Image>> imageRay;
    // The touch surface: the object that carries this and the standing cannon's aiming.
    static inline ClassWide<Handle<GameObject>> tr;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void RayCastImageEnableFunc(bool on);

private:
    void swipeStep(glm::vec2 d);
    void dragStep(glm::vec2 d);
    void readDrags();
    void applyAngles();
    SwipeBank swipe_;
    // Touches that went down on the surface (not on a widget), by id: where.
    std::map<int, glm::vec2> surfaceTouches_;
};

}  // namespace cc
