#include "presentation/camera_menu.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/render/camera.h"
#include "presentation/camera_orientation.h"

namespace cc {

void cameraMenu::onCreate() {
    if (!cam) cam = gameObject().getComponent<Camera>();
}

void cameraMenu::onStart() {
    // A level left from its pause or lose window may have stopped time.
    Engine::current().setTimeScale(1.0f);
    device().setTargetFrameRate(60);
}

void cameraMenu::onFrame() {
    const std::optional<float> fov = menuCameraFieldOfView(device().orientation());
    if (!fov) return;
    if (Camera* c = cam.get()) c->fieldOfView = *fov;
}

CC_REGISTER_COMPONENT(cameraMenu) { t.field("cam", &cameraMenu::cam); }

}  // namespace cc
