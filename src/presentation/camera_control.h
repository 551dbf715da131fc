#pragma once
// The level camera: the level clock, the orientation rules for its field of
// view and mount, and its animator.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Camera;
class Animator;

class CameraControl : public Behaviour {
public:
    Handle<Camera> cam;
    Handle<GameObject> PointCameraCannon;
    glm::vec3 IfLandscape{0.0f, 3.69f, -2.45f};
    glm::vec3 IfPortrait{0.0f, 3.69f, -1.15f};
    Handle<GameObject> tr;

    static inline ClassWide<Handle<Animator>> AnimShakeCam;
    // Level clock: +1 after every real-time second since the camera started.
    static inline ClassWide<float> TimeLevel{0.0f};

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    static void CameraAnimMove();
    void RestartCorut();

private:
    Routine clockRoutine();
};

}  // namespace cc
