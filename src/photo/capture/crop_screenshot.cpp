/*
 * Cuts the part of the screen under rectObjEtalonScreen out as an RGB picture and writes it as a
 * PNG, each new one going to the same path. PressScreen starts TakeScreenShot, which measures the
 * rectangle and asks the renderer for the pixels; its callback passes them to save, or has
 * cropWithoutScreen compute them from the photo's texture if none came. Apart from that, the class
 * keeps the canvas matched to the screen and repeats its request for landscape.
 */
#include "photo/capture/crop_screenshot.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "photo/capture/permissions.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/data_folder.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace cc {

glm::ivec2 cropSize(const RectTransform& rect) {
    // This is the rect's own size, while the corner is taken from screenRect, so the two agree as
    // long as one canvas unit is one pixel. Rounding turns 99.6 into 100, where a plain cast would
    // give 99.
    const glm::vec2 s = rect.size();
    return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
}

std::string cropFilePath() { return persistentDataFolder() + "/" + kCropFileName; }

void CropScreenShot::onCreate() {
    if (CanvasScaler* s = scalerScreen.get()) matchScreenResolution(*s);
}

void CropScreenShot::onStart() { startRoutine(Orientation()); }

void CropScreenShot::onFrame() {
    // A desktop window changes size at any time (and the scene loads before the window opens):
    // the canvas keeps to the screen's pixels, save while the permission window lays it out.
    CanvasScaler* scaler = scalerScreen.get();
    GameObject* window = PermissionsWindowControl::WindowIfNoPermissions.get().get();
    if (scaler && !(window && window->activeInHierarchy())) matchScreenResolution(*scaler);
}

void CropScreenShot::RestartCorutOrientation() { startRoutine(Orientation()); }

Routine CropScreenShot::Orientation() {
    co_await WaitSeconds{1.0f};
    if (DeviceInfo* d = currentDevice()) d->setRequestedOrientation(OrientationRequest::LandscapeLeft);
    // Each run ends by starting its successor, so the request is repeated about once a second;
    // with no device the round is skipped but the chain goes on.
    startRoutine(Orientation());
}

void CropScreenShot::CanvasResolutionCorrect() {
    if (!prefs().hasKey(kUserAuthorizedKey)) return;
    if (CanvasScaler* s = scalerScreen.get()) matchScreenResolution(*s);
    spdlog::debug("das");
}

void CropScreenShot::PressScreen() { startRoutine(TakeScreenShot()); }

Routine CropScreenShot::TakeScreenShot() {
    // The frame being drawn now is the one the player saw when pressing.
    co_await NextFrame{};
    RectTransform* rect = rectObjEtalonScreen.get();
    RenderSystem* render = engine().system<RenderSystem>();
    // A rectangle not yet laid out has no usable size, so the press is dropped without a message.
    if (!rect || !rect->laidOut() || !render) co_return;
    const glm::ivec2 size = cropSize(*rect);
    spdlog::debug("{} {}", size.x, size.y);
    if (size.x <= 0 || size.y <= 0) co_return;
    const glm::ivec2 corner(static_cast<int>(std::lround(rect->screenRect().min.x)),
                            static_cast<int>(std::lround(rect->screenRect().min.y)));
    // The callback may come after this component is gone, so it holds a handle that then yields
    // null, and copies of corner and size instead of references into the routine.
    Handle<CropScreenShot> self(this);
    render->captureScreen(corner.x, corner.y, size.x, size.y, [self, corner, size](const Picture& pixels) {
        if (CropScreenShot* crop = self.get())
            crop->save(pixels.empty() ? crop->cropWithoutScreen(corner, size) : pixels, size);
    });
}

Picture CropScreenShot::cropWithoutScreen(glm::ivec2 corner, glm::ivec2 size) const {
    Picture out(size.x, size.y, 3);
    const Camera* lens = photoCamera.get();
    glm::vec4 background = lens ? lens->backgroundColor : glm::vec4(0.0f);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            for (int c = 0; c < 3; ++c)
                out.at(x, y)[c] = static_cast<std::uint8_t>(std::lround(std::clamp(background[c], 0.0f, 1.0f) * 255));
    GameObject* parent = QuadParent.get();
    // The last child is the quad taken as the photo.
    GameObject* quad = parent && parent->childCount() ? parent->child(parent->childCount() - 1) : nullptr;
    MeshRenderer* renderer = quad ? quad->getComponent<MeshRenderer>() : nullptr;
    std::shared_ptr<Texture> texture = renderer && renderer->sharedMaterial() ? renderer->sharedMaterial()->mainTexture()
                                                                             : nullptr;
    // The crop is still the plain background here. Past this line quad is known to exist, since
    // the texture was reached through it.
    if (!lens || !texture || texture->picture().empty()) return out;
    const Picture& photo = texture->picture();
    const Transform& camera = lens->gameObject().transform();
    // Distance along the view direction, not straight to the quad. One depth serves the whole
    // crop, which takes the quad to face the camera squarely.
    const float depth = glm::dot(quad->transform().position() - camera.position(), camera.forward());
    // Each pixel of the crop (rows top down) is where the camera sees that point of the photo.
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            // Screen y grows upwards while crop rows run down, and 0.5 aims at the pixel's centre.
            // With corner.y 50 and a height of 100, row 0 samples y = 149.5 and row 99 samples
            // 50.5.
            const glm::vec3 screen(corner.x + x + 0.5f, corner.y + (size.y - 1 - y) + 0.5f, depth);
            const glm::vec3 local = quad->transform().inverseTransformPoint(lens->screenToWorldPoint(screen));
            // The quad spans -0.5 to 0.5 in its own space; a pixel beyond it keeps the background
            // colour.
            if (std::abs(local.x) > 0.5f || std::abs(local.y) > 0.5f) continue;
            // At local.x = 0.5 an 800 pixel wide photo would give column 800, one past the last,
            // so the clamp brings it to 799.
            const int px = std::clamp(static_cast<int>((local.x + 0.5f) * photo.width), 0, photo.width - 1);
            // Subtracted because local y points up: the quad's top edge, 0.5, is the photo's row
            // 0.
            const int py = std::clamp(static_cast<int>((0.5f - local.y) * photo.height), 0, photo.height - 1);
            const std::uint8_t* s = photo.at(px, py);
            std::uint8_t* d = out.at(x, y);
            d[0] = s[0], d[1] = s[1], d[2] = s[2];
        }
    }
    return out;
}

void CropScreenShot::save(const Picture& pixels, glm::ivec2 size) {
    Picture rgb = convertPictureChannels(pixels, 3);
    // A picture of another size is refused outright, so a file written earlier stays as it was.
    if (rgb.width != size.x || rgb.height != size.y) {
        spdlog::warn("Crop: the screen gave {}x{} for a {}x{} crop; not written", rgb.width, rgb.height, size.x, size.y);
        say("The picture could not be taken.");
        return;
    }
    const std::string path = cropFilePath();
    std::string why;
    if (!savePng(rgb, path, &why)) {
        spdlog::warn("Crop: {} not written: {}", path, why);
        say("The picture could not be saved.");
        return;
    }
    // Reached after a successful write alone; both failures return before it.
    ++written_;
    spdlog::info("Crop: {}x{} written to {}", size.x, size.y, path);
    say("Picture saved.");
}

void CropScreenShot::say(const std::string& line) {
    GameObject* o = savedText.get();
    if (!o) return;
    // The line is set before the object is activated, so an older message does not show first.
    if (auto* t = o->getComponent<Text>()) t->setText(line);
    o->setActive(true);
}

CC_REGISTER_COMPONENT(CropScreenShot) {
    t.field("rectObjEtalonScreen", &CropScreenShot::rectObjEtalonScreen);
    t.field("scalerScreen", &CropScreenShot::scalerScreen);
    t.field("photoCamera", &CropScreenShot::photoCamera);
    t.field("QuadParent", &CropScreenShot::QuadParent);
    t.field("savedText", &CropScreenShot::savedText);
    t.op("PressScreen", &CropScreenShot::PressScreen);
    t.op("CanvasResolutionCorrect", &CropScreenShot::CanvasResolutionCorrect);
    t.op("RestartCorutOrientation", &CropScreenShot::RestartCorutOrientation);
}

}  // namespace cc
