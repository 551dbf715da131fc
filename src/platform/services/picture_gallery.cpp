/*
 * Keeps the state of one pick, from the request to the delivery of its answer. A pick stores the
 * caller's callback, then either takes the scripted file, is denied, or marks the window as
 * wanted. Choosing, cancelling or dropping a file only stores a due answer, and pump() later hands
 * it to the callback.
 */
#include "platform/services/picture_gallery.h"

#include <stdexcept>

#include <spdlog/spdlog.h>

#include "platform/services/picture_folder.h"
#include "platform/services/picture_permission.h"

namespace cc {

namespace {
PictureGallery* current = nullptr;
}

PictureGallery::PermissionResult PictureGallery::pick(std::string title, int maxSize, PickDone done) {
    // Stored before the permission is checked, so a file dropped after a denied pick still reaches
    // this caller.
    done_ = std::move(done);
    title_ = std::move(title);
    maxSize_ = maxSize;
    if (scripted_) {
        std::string path = std::move(*scripted_);
        scripted_.reset();
        open_ = false;
        answer(std::move(path));
        return PermissionResult::Granted;
    }
    PicturePermission* permission = currentPicturePermission();
    if (!permission || !permission->granted()) {
        if (permission) permission->request();
        open_ = false;
        return PermissionResult::Denied;
    }
    open_ = true;
    return PermissionResult::Granted;
}

void PictureGallery::answer(std::optional<std::string> path) {
    // A fresh answer replaces one not yet delivered; the message was about the last one.
    due_ = std::move(path);
    message_.clear();
}

void PictureGallery::choose(const std::string& path) {
    if (!open_) return;
    open_ = false;
    answer(path);
}

void PictureGallery::cancel() {
    if (!open_) return;
    open_ = false;
    answer(std::nullopt);
}

void PictureGallery::drop(const std::string& path) {
    if (!done_) {
        spdlog::info("Gallery: {} dropped with nothing asking for a picture", path);
        return;
    }
    open_ = false;
    answer(path);
}

const std::string& PictureGallery::folder() {
    if (!folder_) folder_ = picturesFolder();
    return *folder_;
}

void PictureGallery::pump() {
    if (!due_) return;
    // The outer optional says that an answer is due; the inner one is empty when the player
    // cancelled.
    std::optional<std::string> path = std::move(*due_);
    due_.reset();
    // The caller may pick again from inside its callback.
    PickDone done = done_;
    if (done) done(path);
}

void PictureGallery::forgetCaller() {
    open_ = false;
    done_ = nullptr;
    due_.reset();
}

PictureGallery& pictureGallery() {
    if (!current) throw std::logic_error("Gallery: no gallery picker installed");
    return *current;
}

PictureGallery* currentPictureGallery() { return current; }

void setCurrentPictureGallery(PictureGallery* service) { current = service; }

}  // namespace cc
