/*
 * Sets up and tears down the surroundings of the capture scene. The constructor makes the
 * fixture's own permission and gallery the current ones and points the data folder at a fresh
 * folder; the destructor undoes this and deletes the folder. A test usually writes a picture first
 * and passes its path to start, which scripts it as the pick before the scene loads.
 */
#include "photo/capture_fixture.h"

#include <gtest/gtest.h>

#include "photo/capture/user_photo_scale.h"

namespace cc::test {

Picture markedPicture(int w, int h) {
    Picture p(w, h, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* d = p.at(x, y);
            const bool top = y < h / 4;
            d[0] = !top && x < w / 2 ? 220 : 10;
            d[1] = top ? 200 : 10;
            d[2] = !top && x >= w / 2 ? 220 : 10;
            d[3] = 255;
        }
    return p;
}

CaptureScene::CaptureScene(const std::string& name) : folder(freshFolder(name)) {
    setCurrentPicturePermission(&permission);
    setCurrentPictureGallery(&gallery);
    setPersistentDataFolder(folder.string());
    gallery.setFolder((folder / "Pictures").string());
    std::filesystem::create_directories(folder / "Pictures");
}

CaptureScene::~CaptureScene() {
    // The harness is the first member and so is destroyed last, after both services; clearing the
    // pointers here keeps them from dangling meanwhile.
    setCurrentPictureGallery(nullptr);
    setCurrentPicturePermission(nullptr);
    setPersistentDataFolder(".");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

std::string CaptureScene::writePng(const std::string& name, const Picture& picture) {
    const std::string path = (folder / "Pictures" / name).string();
    EXPECT_TRUE(savePng(picture, path));
    return path;
}

void CaptureScene::start(const std::string& picture, int frames) {
    h.prefs().setInt(PicturePermission::kAnswerKey, 1);
    if (!picture.empty()) gallery.setScriptedPick(picture);
    h.load("ChangeUserTexture");
    h.step(2);
    // The flag can be clear before any quad exists, so both are checked; with no pick, all the
    // frames run.
    for (int i = 0; i < frames && (UserPhotoScale::ScaleUserPhoto || !photo().quad.get()); ++i) h.step();
}

Gallery& CaptureScene::photo() { return *h.obj("Photo").getComponent<Gallery>(); }

}  // namespace cc::test
