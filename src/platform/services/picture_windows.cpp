/*
 * Draws the permission question and the gallery, and ties both to their services. After each frame
 * a pump compares what the services want with the windows on screen, opens or closes them, and
 * then delivers any due gallery answer. The windows themselves only report the player's choice to
 * the current service and do not close themselves. The gallery window lists the folder once at its
 * start and then adds one thumbnail per frame until the listed files run out.
 */
#include "platform/services/picture_windows.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"
#include "platform/services/picture_gallery.h"
#include "platform/services/picture_folder.h"
#include "platform/services/picture_loading.h"
#include "platform/services/picture_permission.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace cc {

namespace {

Text* textOf(const Handle<GameObject>& object) {
    GameObject* o = object.get();
    return o ? o->getComponent<Text>() : nullptr;
}

}  // namespace

void PicturePermissionAnswer::Allow() {
    if (PicturePermission* p = currentPicturePermission()) p->answer(true);
}

void PicturePermissionAnswer::Refuse() {
    if (PicturePermission* p = currentPicturePermission()) p->answer(false);
}

void PictureGalleryWindow::onStart() {
    PictureGallery* gallery = currentPictureGallery();
    if (!gallery) return;
    const std::string& folder = gallery->folder();
    files_ = folder.empty() ? std::vector<std::string>{} : listPictureFiles(folder);
    // The full count is taken before the list is cut to the grid, since folderLine() tells the
    // player both. The list is newest first, so the cut drops the oldest: a 4 x 3 grid over 40
    // files keeps the 12 newest.
    total_ = files_.size();
    const size_t shown = static_cast<size_t>(std::max(0, columns * rows));
    if (files_.size() > shown) files_.resize(shown);
    spdlog::info("Gallery: {} pictures in {}", total_, folder.empty() ? "(no Pictures folder)" : folder);
}

// Picks the line by what the listing found: no folder, an empty folder, more pictures than the
// grid holds, or all of them shown.
std::string PictureGalleryWindow::folderLine() const {
    PictureGallery* gallery = currentPictureGallery();
    const std::string folder = gallery ? gallery->folder() : std::string();
    const bool ru = deviceSpeaksRussian();
    if (folder.empty())
        return ru ? "Папка «Изображения» не найдена. Перетащите картинку PNG или JPEG в окно."
                  : "No Pictures folder found. Drop a PNG or JPEG picture on the window.";
    if (total_ == 0)
        return ru ? "В " + folder + " нет картинок PNG или JPEG. Перетащите картинку в окно."
                  : "No PNG or JPEG pictures in " + folder + ". Drop one on the window.";
    const std::string shown = std::to_string(files_.size()), all = std::to_string(total_);
    if (total_ > files_.size())
        return ru ? "Самые новые " + shown + " из " + all + " картинок в " + folder + ". Любую другую перетащите в окно."
                  : "The " + shown + " newest of " + all + " pictures in " + folder + ". Drop any other on the window.";
    return (ru ? "Картинки в " : "Pictures in ") + folder;
}

void PictureGalleryWindow::onFrame() {
    PictureGallery* gallery = currentPictureGallery();
    if (!gallery) return;
    if (Text* t = textOf(titleText)) t->setText(gallery->title());
    // A message from the service takes the place of the folder line until it is cleared. Both are
    // set again each frame, so a change in the service shows without any notice to the window.
    if (Text* t = textOf(messageText)) t->setText(gallery->message().empty() ? folderLine() : gallery->message());
    // next_ moves on even when a picture cannot be read, so a bad file does not hold up the ones
    // after it.
    if (next_ < files_.size()) addThumbnail(next_++);
}

void PictureGalleryWindow::addThumbnail(size_t index) {
    GameObject* parent = grid.get();
    if (!parent) return;
    const std::string path = files_[index];
    Picture picture;
    // An unreadable file keeps its place, as an empty tile that still answers the tap.
    const PictureProblem problem = loadPictureScaled(path, static_cast<int>(thumbSize), picture);
    GameObject& tile = engine().createObject("Thumbnail" + std::to_string(index), parent);
    auto& rt = tile.addComponent<RectTransform>();
    // Tiles fill the grid row by row: with 4 columns, index 6 lands in column 2 of row 1.
    const int col = static_cast<int>(index) % columns, row = static_cast<int>(index) / columns;
    rt.anchorMin = rt.anchorMax = {0.5f, 1.0f};
    // Centred in its cell, whatever the picture's shape.
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = {thumbSize, thumbSize};
    // Measured from the middle of the grid's top edge to the tile's centre. With 4 columns, size
    // 170 and spacing 14 the step is 184: column 0 is at x = -276, column 3 at 276, and row 1 at y
    // = -269.
    rt.anchoredPosition = {(col - (columns - 1) * 0.5f) * (thumbSize + spacing),
                           -row * (thumbSize + spacing) - thumbSize * 0.5f};
    auto& image = tile.addComponent<RawImage>();
    if (problem == PictureProblem::None) {
        auto texture = std::make_shared<Texture>(std::move(picture));
        // The window holds a reference of its own to each thumbnail's texture for as long as the
        // window exists.
        thumbnails_.push_back(texture);
        if (auto* render = engine().system<RenderSystem>()) image.setTexture(render->uiTextureId(texture));
        // Keeps the picture's shape inside the square tile.
        const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        // The longer side fills the tile and the other follows the aspect: with thumbSize 170, a
        // 4:3 picture is 170 wide and 127.5 high.
        rt.sizeDelta = w >= h ? glm::vec2(thumbSize, thumbSize * h / w) : glm::vec2(thumbSize * w / h, thumbSize);
    } else {
        image.color = {0.25f, 0.25f, 0.28f, 1.0f};
    }
    auto& button = tile.addComponent<Button>();
    // Captures the path by value and looks the service up at the tap, so the listener depends on
    // neither the window nor a stored service pointer.
    button.addListener([path] {
        if (PictureGallery* g = currentPictureGallery()) g->choose(path);
    });
}

void PictureGalleryWindow::Cancel() {
    if (PictureGallery* gallery = currentPictureGallery()) gallery->cancel();
}

namespace {

// Keeps the windows on screen while their services want them, after each frame's hooks, and
// hands the gallery's answer to its caller.
class PictureServicesPump : public EngineSystem {
public:
    // The windows are settled before the answer is delivered. A pick made inside the caller's
    // callback therefore sets the open state after this frame's check, and its window appears
    // after the next frame.
    void afterFrame() override {
        PicturePermission* permission = currentPicturePermission();
        PictureGallery* gallery = currentPictureGallery();
        keep(permissionWindow_, permission && permission->asking(), PicturePermission::kWindowTemplate,
             permissionMissing_);
        keep(galleryWindow_, gallery && gallery->isOpen(), PictureGallery::kWindowTemplate, galleryMissing_);
        if (gallery) gallery->pump();
    }

    // The caller belonged to the scene that went, so its callback is dropped before it could be
    // run. The handles are only cleared, so the next frame opens a new window if one is still
    // wanted.
    void onSceneUnloaded() override {
        if (PictureGallery* gallery = currentPictureGallery()) gallery->forgetCaller();
        permissionWindow_ = {};
        galleryWindow_ = {};
    }

private:
    // Brings one window in line with `wanted` and can be called each frame: an open window is left
    // alone, and one already being destroyed is not destroyed twice. A template that gave no
    // window is remembered in `missing` and not tried again.
    void keep(Handle<GameObject>& window, bool wanted, const char* templateName, bool& missing) {
        GameObject* open = window.get();
        if (!wanted) {
            if (open && !open->isDestroyPending()) engine().destroy(open);
            window = {};
            return;
        }
        if (open || missing) return;
        window = engine().instantiate(templateName);
        // Reported once: a test's scenes may have no such window.
        missing = !window.get();
    }

    Handle<GameObject> permissionWindow_, galleryWindow_;
    bool permissionMissing_ = false, galleryMissing_ = false;
};

// The initialiser runs at program start and adds the pump to the engine's default systems; the
// bool exists only to give it a place to run.
const bool registered = [] {
    Engine::registerDefaultSystem(330, [] { return std::make_unique<PictureServicesPump>(); });
    return true;
}();

}  // namespace

CC_REGISTER_COMPONENT(PicturePermissionAnswer) {
    t.op("Allow", &PicturePermissionAnswer::Allow);
    t.op("Refuse", &PicturePermissionAnswer::Refuse);
}

CC_REGISTER_COMPONENT(PictureGalleryWindow) {
    t.field("titleText", &PictureGalleryWindow::titleText);
    t.field("messageText", &PictureGalleryWindow::messageText);
    t.field("grid", &PictureGalleryWindow::grid);
    // addThumbnail() divides by the column count, so the range starts at 1.
    t.field("columns", &PictureGalleryWindow::columns, FieldRange{1, 8});
    t.field("rows", &PictureGalleryWindow::rows, FieldRange{1, 8});
    t.field("thumbSize", &PictureGalleryWindow::thumbSize, FieldRange{16, 512});
    t.field("spacing", &PictureGalleryWindow::spacing, FieldRange{0, 100});
    t.op("Cancel", &PictureGalleryWindow::Cancel);
}

}  // namespace cc
