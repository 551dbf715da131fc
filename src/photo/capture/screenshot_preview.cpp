/*
 * Chooses which stored picture the photo boxes and the HUD show. onStart lists the .png files of
 * the persistent data folder and shows the one at whichScreenShotIsShown; NextPicture and
 * DeleteImage work on the same list. Stored and default pictures both end in show, the one place
 * that sets shown_, the mesh's material and the raw image. An empty list or a file that does not
 * load leads to the default.
 */
#include "photo/capture/screenshot_preview.h"

#include <algorithm>
#include <filesystem>

#include <spdlog/spdlog.h>

#include "platform/core/asset_location.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/data_folder.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"
#include "platform/services/picture_loading.h"
#include "platform/ui/graphic.h"
#include "presentation/canvas_control.h"

namespace cc {

namespace {

namespace fs = std::filesystem;

// The boxes' picture keeps its full size: the crop is no larger than a screen.
constexpr int kLargestShownSide = 4096;

// The reason for a failure is dropped; callers go by the null result.
std::shared_ptr<Texture> loadShown(const std::string& path) {
    PictureProblem problem = PictureProblem::None;
    return loadPictureTexture(path, kLargestShownSide, problem);
}

std::shared_ptr<Texture> loadDefault(const std::string& file) {
    const std::string path = (fs::path(generatedPictureDir()) / file).string();
    auto texture = loadShown(path);
    if (!texture) spdlog::warn("Photo: no default picture {}", path);
    return texture;
}

}  // namespace

void ScreenshotPreview::setDefaultTexture(const std::string& file) { DefaultTexture = loadDefault(file); }

void ScreenshotPreview::setDefaultTextureRus(const std::string& file) { DefaultTextureRus = loadDefault(file); }

void ScreenshotPreview::onCreate() {
    engine().setTimeScale(1.0f);
    if (GameObject* o = meshGameObj.get()) GetMesh = o->getComponent<MeshRenderer>();
}

void ScreenshotPreview::onStart() {
    PrefsStore& store = prefs();
    if (!store.hasKey(kUserPhotoTextureKey)) {
        spdlog::debug("n");
        if (GameObject* ask = CanvasControl::AskWindowChangeUserTexture.get().get()) {
            ask->setActive(true);
            // Stored at this step only if the window exists, so a scene without one does not use
            // up the question here.
            store.setString(kUserPhotoTextureKey, "yes");
        }
    }
    listPictures();
    if (files.empty()) {
        showDefault();
        return;
    }
    // The index can be set in the scene and may exceed the files found: 5 with three files becomes
    // 2.
    whichScreenShotIsShown = std::clamp(whichScreenShotIsShown, 0, static_cast<int>(files.size()) - 1);
    showFile(files[static_cast<size_t>(whichScreenShotIsShown)]);
    // Once a stored picture is in use the question is settled, even where no window was there to
    // ask it.
    store.setString(kUserPhotoTextureKey, "yes");
}

void ScreenshotPreview::listPictures() {
    files.clear();
    std::error_code ec;
    // The error_code forms report failure instead of throwing: an unreadable folder gives an empty
    // list, and an error midway keeps the names found so far. The separate code for each entry
    // lets one bad file be passed over.
    for (fs::directory_iterator it(persistentDataFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entry;
        if (it->path().extension() == ".png" && it->is_regular_file(entry)) files.push_back(it->path().string());
    }
    // By name, so every run shows the same one first.
    std::sort(files.begin(), files.end());
}

void ScreenshotPreview::showFile(const std::string& path) {
    auto texture = loadShown(path);
    // A picture gone or broken since it was listed: the boxes show the default rather than nothing.
    if (!texture) {
        spdlog::warn("Photo: {} cannot be shown; the default picture goes on the boxes", path);
        showDefault();
        return;
    }
    show(std::move(texture));
}

void ScreenshotPreview::showDefault() {
    show(deviceSpeaksRussian() ? DefaultTextureRus : DefaultTexture);
}

// The texture may be null when a default did not load; the raw image then gets id 0, as it does
// without a render system.
void ScreenshotPreview::show(std::shared_ptr<Texture> texture) {
    shown_ = std::move(texture);
    // The material is shared, so the new texture shows on whatever else uses it.
    if (MeshRenderer* mesh = GetMesh.get())
        if (auto material = mesh->sharedMaterial()) material->setMainTexture(shown_);
    if (RawImage* image = BoxesCountRawImage.get()) {
        RenderSystem* render = engine().system<RenderSystem>();
        image->setTexture(render && shown_ ? render->uiTextureId(shown_) : 0);
    }
}

void ScreenshotPreview::NextPicture() {
    if (files.empty()) return;
    // Wraps at the end: with three files, 2 steps to 3 and so goes back to 0.
    if (++whichScreenShotIsShown >= static_cast<int>(files.size())) whichScreenShotIsShown = 0;
    showFile(files[static_cast<size_t>(whichScreenShotIsShown)]);
}

void ScreenshotPreview::DeleteImage() {
    if (files.empty()) return;
    // A copy and not a reference, since listPictures clears the vector it comes from.
    const std::string doomed = files[static_cast<size_t>(std::clamp(whichScreenShotIsShown, 0, static_cast<int>(files.size()) - 1))];
    std::error_code ec;
    if (fs::exists(doomed, ec)) fs::remove(doomed, ec);
    if (ec) spdlog::warn("Photo: cannot delete {}: {}", doomed, ec.message());
    // Read again from the disk, so a file that could not be deleted stays in the list.
    listPictures();
    // The last picture gone: the boxes go back to the default.
    if (files.empty())
        showDefault();
    else
        NextPicture();
}

CC_REGISTER_COMPONENT(ScreenshotPreview) {
    t.field("whichScreenShotIsShown", &ScreenshotPreview::whichScreenShotIsShown, FieldRange::atLeast(0));
    t.field("BoxesCountRawImage", &ScreenshotPreview::BoxesCountRawImage);
    t.property("DefaultTexture", &ScreenshotPreview::setDefaultTexture);
    t.property("DefaultTextureRus", &ScreenshotPreview::setDefaultTextureRus);
    t.field("meshGameObj", &ScreenshotPreview::meshGameObj);
    t.op("NextPicture", &ScreenshotPreview::NextPicture);
    t.op("DeleteImage", &ScreenshotPreview::DeleteImage);
}

}  // namespace cc
