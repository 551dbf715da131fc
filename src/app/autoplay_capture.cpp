#include "app/autoplay_capture.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "photo/capture/crop_screenshot.h"
#include "photo/capture/gallery.h"
#include "photo/capture/user_photo_scale.h"
#include "platform/core/engine.h"
#include "platform/services/picture_gallery.h"

namespace cc {

namespace {
// Frames the fitted photo stands before the press, as a player looks before taking it.
constexpr int kLookFrames = 30;
// A press that writes nothing in this many frames is pressed again.
constexpr int kPressAgainFrames = 60;
}  // namespace

void CaptureAutoplayer::report(const std::string& event, const std::string& detail) {
    nlohmann::ordered_json line;
    line["event"] = event;
    line["file"] = detail;
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}

void CaptureAutoplayer::beforeFrame() {
    tap_.lift();
    if (finished_) return;
    const auto galleries = engine_.liveBehavioursOf<Gallery>();
    const auto crops = engine_.liveBehavioursOf<CropScreenShot>();
    if (galleries.empty() || crops.empty()) return;
    Gallery& gallery = *galleries.front();
    CropScreenShot& crop = *crops.front();
    if (crop.written() > 0) {
        report("crop_written", cropFilePath());
        finished_ = true;
        return;
    }
    // A refused picture opens the gallery again with the reason: nothing more to frame.
    PictureGallery* picker = currentPictureGallery();
    if (!gallery.quad.get() && picker && picker->isOpen() && !picker->message().empty()) {
        report("picture_refused", picker->message());
        finished_ = refused_ = true;
        return;
    }
    if (!gallery.quad.get() || UserPhotoScale::ScaleUserPhoto) {
        stillFrames_ = 0;
        return;
    }
    if (pressed_ && ++framesSincePress_ < kPressAgainFrames) return;
    if (++stillFrames_ < kLookFrames) return;
    pressed_ = tap_.press(engine_.find("Canvas/TakePicture"));
    framesSincePress_ = 0;
}

}  // namespace cc
