// The picture in a photo level as built: the stored crop (or the default picture) on every photo
// box and on the box counter's icon, and the ask window's way to the capture scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "photo/capture/screenshot_preview.h"
#include "photo/capture_fixture.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "presentation/canvas_control.h"

namespace cc::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAsk = "PhotoLevel/Canvas/AskChangePhoto";
constexpr const char* kAccess = "PhotoLevel/Canvas/PictureAccess";

bool shown(Harness& h, const std::string& path) {
    GameObject* o = h.engine().find(path);
    return o && o->activeInHierarchy();
}

// Texture names may hold a whole path, and the data folder differs between tests, so only the last
// part is compared. No texture gives an empty string, which matches neither expected picture.
std::string fileName(const std::shared_ptr<Texture>& t) { return t ? fs::path(t->name()).filename().string() : ""; }

// The texture each photo box of the level shows.
std::vector<std::string> boxPictures(Harness& h) {
    std::vector<std::string> out;
    // Boxes without a renderer are left out, so a caller has to check the count as well as the
    // names.
    for (GameObject* box : h.engine().findAllWithTag("photoBoxes"))
        if (MeshRenderer* m = box->getComponent<MeshRenderer>()) out.push_back(fileName(m->sharedMaterial()->mainTexture()));
    return out;
}

TEST(PhotoLevelPicture, TheStoredCropIsOnEveryBoxAndTheCounterIconElseTheDefault) {
    const struct {
        bool stored;
        const char* picture;
    } cases[] = {{true, "CameraScreenshot.png"}, {false, "default_picture.png"}};
    for (const auto& c : cases) {
        // The two cases use different folders, so the stored crop cannot turn up in the default
        // case.
        CaptureScene s(c.stored ? "level-picture-stored" : "level-picture-default");
        if (c.stored) {
            // Saved before the level loads, at the root of the data folder, under the same name
            // the capture scene gives its crop.
            ASSERT_TRUE(savePng(markedPicture(64, 40), (s.folder / "CameraScreenshot.png").string()));
        }
        s.h.device().setSystemLanguage("English");
        s.h.load("3_Photo");
        s.h.step(2);
        const std::vector<std::string> boxes = boxPictures(s.h);
        // Checked first, because the loop below would pass on an empty list.
        ASSERT_EQ(boxes.size(), 35u);
        for (const std::string& b : boxes) EXPECT_EQ(b, c.picture);
        RawImage* icon = s.h.obj("PhotoLevel/Canvas/HudImages/BoxCounters/PhotoCounter/Icon").getComponent<RawImage>();
        ASSERT_NE(icon, nullptr);
        // The icon only exposes a texture number here, so this shows that it has a picture, not
        // which one.
        EXPECT_NE(icon->texture(), 0u) << c.picture;
        // Asked once, at this first photo level, with or without a picture.
        EXPECT_TRUE(shown(s.h, kAsk)) << c.picture;
        // The answer is stored once the window has been shown, before any button is tapped.
        EXPECT_EQ(s.h.prefs().getString(kUserPhotoTextureKey), "yes") << c.picture;
    }
}

TEST(PhotoLevelPicture, PickAPictureAsksForTheFolderAndAllowedOpensTheCaptureScene) {
    CaptureScene s("level-picture-allow");
    s.h.load("3_Photo");
    s.h.stepSeconds(1.2);
    ASSERT_TRUE(shown(s.h, kAsk));
    // The question stops game time, and the tap below has to set it running again.
    ASSERT_FLOAT_EQ(s.h.engine().time().timeScale, 0.0f);
    s.h.tap(std::string(kAsk) + "/Panel/ChangeButton");
    s.h.step();
    EXPECT_FALSE(shown(s.h, kAsk));
    EXPECT_FLOAT_EQ(s.h.engine().time().timeScale, 1.0f);
    EXPECT_TRUE(shown(s.h, kAccess));
    ASSERT_TRUE(shown(s.h, "PicturePermissionWindow")) << "the first use asks about the Pictures folder";
    s.h.tap(std::string("PicturePermissionWindow/Backdrop/Panel/Allow"));
    // Leaves a little over a second for the answer to be noticed and the scene to change.
    s.h.stepSeconds(1.1);
    EXPECT_EQ(s.h.engine().sceneName(), "ChangeUserTexture");
}

TEST(PhotoLevelPicture, RefusedTheHintOffersAllowAndAllowingThereOpensTheCaptureScene) {
    CaptureScene s("level-picture-refuse");
    s.h.load("3_Photo");
    s.h.stepSeconds(1.2);
    s.h.tap(std::string(kAsk) + "/Panel/ChangeButton");
    s.h.step();
    s.h.tap(std::string("PicturePermissionWindow/Backdrop/Panel/Refuse"));
    s.h.stepSeconds(1.1);
    // The same wait is enough to change scene after Allow, so still being in the level shows that
    // the refusal held.
    EXPECT_EQ(s.h.engine().sceneName(), "3_Photo");
    const std::string hint = std::string(kAccess) + "/NoPictureAccess";
    ASSERT_TRUE(shown(s.h, hint));
    // The hint's own button is enough: no second permission window has to be answered.
    s.h.tap(hint + "/Allow");
    s.h.stepSeconds(1.1);
    EXPECT_EQ(s.h.engine().sceneName(), "ChangeUserTexture");
}

}  // namespace
}  // namespace cc::test
