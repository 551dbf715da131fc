/*
 * Fits the level camera to the screen's orientation each frame, taking the field of view from the
 * framing rules and placing the mount at one of two fixed local positions. It also starts an
 * animated camera move on request, through an animator that creation stores class-wide so that the
 * static call needs no instance.
 */
#include "presentation/camera_control.h"

#include <spdlog/spdlog.h>

#include "platform/anim/animator.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/render/camera.h"
#include "presentation/camera_orientation.h"

namespace cc {

void CameraControl::onCreate() {
    tr = &gameObject();
    if (!cam) cam = gameObject().getComponent<Camera>();
    AnimShakeCam = gameObject().getComponent<Animator>();
    // The two mounts differ only in z, by 1.3.
    IfLandscape = glm::vec3(0.0f, 3.69f, -2.45f);
    IfPortrait = glm::vec3(0.0f, 3.69f, -1.15f);
    if (!PointCameraCannon) spdlog::warn("Camera: no camera mount set on '{}', turning the screen keeps it in place",
                                         gameObject().name());
}

void CameraControl::onFrame() {
    const std::optional<LevelCameraFraming> framing = levelCameraFraming(device().orientation());
    // Without a framing for this orientation, the last field of view and mount position stay.
    if (!framing) return;
    if (Camera* c = cam.get()) c->fieldOfView = framing->fieldOfView;
    if (GameObject* mount = PointCameraCannon.get())
        mount->transform().setLocalPosition(framing->landscape ? IfLandscape : IfPortrait);
}

void CameraControl::CameraAnimMove() {
    Animator* a = AnimShakeCam.get().get();
    // Firing again mid-move would restart the move.
    if (a && a->currentStateName(0) != "NewMoveCam") a->setTrigger("NewMoveCam");
}

CC_REGISTER_COMPONENT(CameraControl) {
    t.field("cam", &CameraControl::cam);
    t.field("PointCameraCannon", &CameraControl::PointCameraCannon);
    // IfLandscape and IfPortrait are fixed by the creation hook, so a scene cannot set them.
    t.field("tr", &CameraControl::tr);
    t.op("RestartCorut", &CameraControl::RestartCorut);
}

}  // namespace cc
