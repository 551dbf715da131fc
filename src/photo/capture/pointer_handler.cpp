/*
 * Turns touches into movement and zoom of the photo camera. Each frame onFrame copies the camera's
 * state into a PhotoView, lets panAndZoom change it and writes it back. Nothing moves until
 * Gallery::picked sets touchActive, which onStart clears.
 */
#include "photo/capture/pointer_handler.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/render/camera.h"

namespace cc {

bool panAndZoom(const std::vector<Touch>& touches, float dpi, PhotoView& view) {
    if (touches.size() == 1) {
        const glm::vec2 d = touches[0].deltaPosition;
        view.position += glm::vec3(d.x * 0.5f, d.y * 0.5f, 0.0f);
        return false;
    }
    if (touches.size() != 2) return false;
    const glm::vec2 p0 = touches[0].position, p1 = touches[1].position;
    const glm::vec2 d0 = touches[0].deltaPosition, d1 = touches[1].deltaPosition;
    const float before = glm::length((p0 - d0) - (p1 - d1));
    const float now = glm::length(p0 - p1);
    // Closing fingers raise m, which widens the view; spreading them lowers it. The sum carries
    // over between frames within -1..1, so a starting 150 falls to at most 1 at the first pinch.
    view.m = std::clamp(view.m + before - now, -1.0f, 1.0f);
    view.orthographicSize = std::clamp(view.orthographicSize, kPhotoZoomMin, kPhotoZoomMax);
    // With m = -0.5, a first finger moving by 4 at 300 dpi gives 4 * -0.5 * 150 / 300 = -1, a
    // slight zoom in. The floor of 1 keeps a zero dpi from dividing by zero.
    view.orthographicSize += glm::length(d0) * view.m * 150.0f / std::max(dpi, 1.0f);
    return true;
}

void IpointerHandler::onStart() {
    touchActive = false;
    DPIdisplay = currentDevice() ? device().dpi() : DeviceInfo::kFallbackDpi;
    if (GameObject* o = rectCamera.get()) cam = o->getComponent<Camera>();
}

void IpointerHandler::onFrame() {
    GameObject* camera = rectCamera.get();
    Camera* lens = cam.get();
    if (!touchActive || !camera || !lens) return;
    const std::vector<Touch>& touches = input().touches();
    if (touches.size() == 1) spdlog::debug("{}", time().delta);
    PhotoView view{camera->transform().position(), lens->orthographicSize, m};
    if (panAndZoom(touches, DPIdisplay, view)) touchAreaBool = true;
    camera->transform().setPosition(view.position);
    lens->orthographicSize = view.orthographicSize;
    m = view.m;
}

CC_REGISTER_COMPONENT(IpointerHandler) {
    t.field("m", &IpointerHandler::m);
    t.field("rectCamera", &IpointerHandler::rectCamera);
}

}  // namespace cc
