/*
 * Opens the gallery picker and turns the answer into a textured photo quad. The scene's start and
 * the button both go through PickImage, whose callback hands the path to picked; that loads the
 * texture and, only on success, builds the quad and turns touch input on. A successful pick also
 * clears CanvasCorrect::OneCall, which ends that class's polling.
 */
#include "photo/capture/gallery.h"

#include <filesystem>

#include <spdlog/spdlog.h>

#include "photo/capture/crop_screenshot.h"
#include "photo/capture/permissions.h"
#include "photo/capture/pointer_handler.h"
#include "photo/capture/user_photo_scale.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/services/picture_gallery.h"
#include "platform/services/picture_loading.h"

namespace cc {

void Gallery::onStart() {
    Engine& e = engine();
    e.setTimeScale(1.0f);
    // Comes to 1.0 * 0.02 = 0.02. UserPhotoScale grows the photo once a physics step, so this also
    // sets the pace of the growth.
    e.setFixedStep(e.time().timeScale * 0.02f);
    // Kept so that picked can undo the player's panning before the next photo.
    if (GameObject* camera = rectCamera.get()) startPosCam = camera->transform().localPosition();
    PickImage(kLargestPictureSide);
}

void Gallery::PickImage(int maxSize) {
    PictureGallery* gallery = currentPictureGallery();
    if (!gallery) {
        spdlog::warn("Gallery: no gallery picker on this platform");
        return;
    }
    // The callback holds a handle, not this: if the component is gone when the answer comes, get()
    // gives null and the answer is dropped.
    Handle<Gallery> self(this);
    const auto result = gallery->pick("Select image", maxSize, [self, maxSize](const std::optional<std::string>& path) {
        if (Gallery* g = self.get()) g->picked(path, maxSize);
    });
    spdlog::debug("Permission result: {}", result == PictureGallery::PermissionResult::Granted ? "Granted" : "Denied");
}

void Gallery::picked(const std::optional<std::string>& path, int maxSize) {
    spdlog::debug("Image path: {}", path.value_or(""));
    // No path means nothing was picked; the photo already shown stays.
    if (!path) return;
    // The old photo goes before the new one loads, so a failed load leaves no quad and an empty
    // texture.
    if (GameObject* old = quad.get()) engine().destroy(old);
    quad = {};
    texture.reset();
    PictureProblem why = PictureProblem::None;
    texture = loadPictureTexture(*path, maxSize, why);
    if (!texture) {
        spdlog::warn("Couldn't load texture from {}", *path);
        // The gallery opens again with the reason, so the player can pick another.
        if (PictureGallery* gallery = currentPictureGallery()) {
            PickImage(maxSize);
            gallery->setMessage(std::filesystem::path(*path).filename().string() + ": " +
                                describePictureProblem(why, deviceSpeaksRussian()));
        }
        return;
    }
    makeQuad();
    IpointerHandler::touchActive = true;
    if (GameObject* camera = rectCamera.get()) {
        camera->transform().setLocalPosition(startPosCam);
        if (auto* lens = camera->getComponent<Camera>()) lens->orthographicSize = kStartOrthographicSize;
    }
    CanvasCorrect::OneCall = false;
    PrefsStore& store = prefs();
    // Without the key, a loaded picture counts as the permission being granted: the key is stored
    // and the canvas corrected this once.
    if (!store.hasKey(kUserAuthorizedKey)) {
        store.setInt(kUserAuthorizedKey, 1);
        if (CropScreenShot* crop = GetCropScreenShot.get()) crop->CanvasResolutionCorrect();
    }
}

void Gallery::makeQuad() {
    GameObject* parent = QuadParent.get();
    GameObject& q = engine().createObject("UserPhoto", parent);
    if (GameObject* at = pos.get()) q.transform().setLocalPosition(at->transform().localPosition());
    // One unit wide, with the height from the picture's shape: 2000x1000 gives 1000 / 2000 = 0.5.
    // The cast keeps the division from truncating to 0.
    q.transform().setLocalScale({1.0f, static_cast<float>(texture->height()) / texture->width(), 1.0f});
    auto& renderer = q.addComponent<MeshRenderer>();
    renderer.mesh = "quad";
    renderer.castShadows = false;
    // Unlit: the crop keeps the picture's own colours.
    auto material = std::make_shared<Material>(ShaderKind::Unlit, "UserPhoto");
    material->setMainTexture(texture);
    renderer.setSharedMaterial(material);
    // The frame's triggers see the photo through its body.
    auto& body = q.addComponent<RigidBody>();
    body.setUseGravity(false);
    q.addComponent<BoxCollider>();
    // Multiplies the scale it finds when created, so it has to come after setLocalScale above.
    q.addComponent<UserPhotoScale>();
    quad = &q;
}

CC_REGISTER_COMPONENT(Gallery) {
    t.field("QuadParent", &Gallery::QuadParent);
    t.field("pos", &Gallery::pos);
    t.field("GetCropScreenShot", &Gallery::GetCropScreenShot);
    t.field("rectCamera", &Gallery::rectCamera);
    t.op("PickImage", &Gallery::PickImage);
    t.op("PickAgain", &Gallery::PickAgain);
}

}  // namespace cc
