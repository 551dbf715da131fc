#pragma once
// The capture scene of the game's assets on the harness, with the picture services installed and
// pictures written into a fresh folder.
#include <filesystem>
#include <string>

#include "photo/capture/gallery.h"
#include "platform/prefs/data_folder.h"
#include "platform/render/picture.h"
#include "platform/services/picture_gallery.h"
#include "platform/services/picture_permission.h"
#include "support/game_binary.h"
#include "support/harness.h"

namespace cc::test {

// A picture of `w` x `h` whose left half is red and right half blue, with a green band across
// the top quarter: enough to tell the crop's sides apart.
Picture markedPicture(int w, int h);

class CaptureScene {
public:
    explicit CaptureScene(const std::string& name);
    ~CaptureScene();

    Harness h{gameAssets()};
    PicturePermission permission;
    PictureGallery gallery;
    std::filesystem::path folder;

    std::string writePng(const std::string& name, const Picture& picture);
    // Loads the scene with the permission granted and `picture` (if any) as the first pick, and
    // steps until the photo stops growing (or `frames` pass).
    void start(const std::string& picture, int frames = 300);
    Gallery& photo();
};

}  // namespace cc::test
