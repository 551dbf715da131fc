/*
 * Checks which picture the screenshot preview shows and puts on the photo box, and when the ask
 * window appears. The tests write PNG files into a fresh data folder, load a small scene, and
 * compare textures by file name. Pictures and language are set before a load, because the preview
 * is expected to reflect them once the scene is up. Prefs belong to the harness and last across
 * loads within one test, which the ask window test relies on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "photo/ask_window.h"
#include "photo/capture/screenshot_preview.h"
#include "platform/prefs/data_folder.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "presentation/canvas_control.h"
#include "support/game_binary.h"
#include "support/harness.h"

namespace cc::test {
namespace {

namespace fs = std::filesystem;

// A photo level's part in this: the level canvas with its ask window at child 4, a photo box
// and the preview, as a photo level scene carries them.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"},
                                    {"type": "CanvasControl"}],
   "children": [{"name": "c0", "components": [{"type": "RectTransform"}]},
                {"name": "c1", "components": [{"type": "RectTransform"}]},
                {"name": "c2", "components": [{"type": "RectTransform"}]},
                {"name": "c3", "components": [{"type": "RectTransform"}]},
                {"name": "AskChangePhoto", "active": false,
                 "components": [{"type": "RectTransform"}, {"type": "AskWindowChangeUserTextureControl"}]}]},
  {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "box_photo"}]},
  {"name": "Preview", "components": [{"type": "ScreenshotPreview", "meshGameObj": {"ref": "/Box"},
                                      "DefaultTexture": "default_picture.png",
                                      "DefaultTextureRus": "default_picture_ru.png"}]}]})";

class PhotoPreviewTest : public ::testing::Test {
protected:
    // The members are already built when SetUp runs, so the folder exists before the data path is
    // pointed at it.
    void SetUp() override { setPersistentDataFolder(folder.string()); }
    void TearDown() override {
        // The path is set back before the folder is deleted, so the global setting does not go on
        // naming a removed folder.
        setPersistentDataFolder(".");
        fs::remove_all(folder);
    }
    void load() {
        h.loadString(kScene, "3_Photo");
        h.step();
    }
    // Looked up anew on each call, so a test that loads again does not hold on to the component of
    // the earlier load.
    ScreenshotPreview& preview() { return *h.obj("Preview").getComponent<ScreenshotPreview>(); }
    std::string shownName() {
        auto t = preview().shown();
        // A missing texture gives an empty name, which fails the comparison instead of
        // dereferencing null.
        return t ? fs::path(t->name()).filename().string() : std::string();
    }
    std::string boxTextureName() {
        auto t = h.obj("Box").getComponent<MeshRenderer>()->sharedMaterial()->mainTexture();
        return t ? fs::path(t->name()).filename().string() : std::string();
    }
    // A failed ASSERT here returns from this helper only; the calling test goes on.
    void writePicture(const std::string& name, int w) { ASSERT_TRUE(savePng(Picture(w, 10, 3), (folder / name).string())); }

    Harness h{gameAssets()};
    fs::path folder = freshFolder("photo-preview");
};

TEST_F(PhotoPreviewTest, WithoutAPictureTheDefaultOfTheDevicesLanguageIsShown) {
    const struct {
        const char* language;
        // German stands for a language without a picture of its own and gets the same default as
        // English.
        const char* picture;
    } cases[] = {{"Russian", "default_picture_ru.png"}, {"English", "default_picture.png"},
                 {"German", "default_picture.png"}};
    for (const auto& c : cases) {
        h.device().setSystemLanguage(c.language);
        load();
        EXPECT_EQ(shownName(), c.picture) << c.language;
        EXPECT_EQ(boxTextureName(), c.picture) << c.language;
    }
    load();
    ASSERT_TRUE(preview().DefaultTexture && preview().DefaultTextureRus);
    // Comparing pixels shows that the two defaults are really different images and not one image
    // under two names.
    EXPECT_NE(preview().DefaultTexture->picture().pixels, preview().DefaultTextureRus->picture().pixels);
}

TEST_F(PhotoPreviewTest, TheAskWindowShowsOnlyWhileTheKeyIsMissingAndStopsTheGameAfterASecond) {
    load();
    GameObject& ask = *CanvasControl::AskWindowChangeUserTexture.get().get();
    EXPECT_TRUE(ask.activeSelf());
    // The key is written as soon as the window shows, before any answer is given.
    EXPECT_EQ(h.prefs().getString(kUserPhotoTextureKey), "yes");
    // Half a second is still short of the limit; the further 0.6 makes 1.1 seconds, past the one
    // second after which time stops.
    h.stepSeconds(0.5);
    EXPECT_EQ(h.engine().time().timeScale, 1.0f);
    h.stepSeconds(0.6);
    EXPECT_EQ(h.engine().time().timeScale, 0.0f);
    // Hiding the window is what sets the game running again.
    ask.setActive(false);
    EXPECT_EQ(h.engine().time().timeScale, 1.0f);
    load();
    EXPECT_FALSE(CanvasControl::AskWindowChangeUserTexture.get().get()->activeSelf());
}

TEST_F(PhotoPreviewTest, TheCropGoesOnEveryBoxAndNextAndDeleteWalkThePictures) {
    writePicture("CameraScreenshot.png", 20);
    load();
    EXPECT_EQ(shownName(), "CameraScreenshot.png");
    EXPECT_EQ(boxTextureName(), "CameraScreenshot.png");
    EXPECT_EQ(h.prefs().getString(kUserPhotoTextureKey), "yes");
    // One file: the next picture is the same one again.
    preview().NextPicture();
    // With one file the index wraps from 0 back to 0.
    EXPECT_EQ(preview().whichScreenShotIsShown, 0);
    EXPECT_EQ(shownName(), "CameraScreenshot.png");
    writePicture("Older.png", 30);
    // The scene is loaded again so that the preview lists the file just written.
    load();
    ASSERT_EQ(preview().files.size(), 2u);
    // The order of the files is not assumed: whichever comes first is remembered, and two steps
    // through two files must lead back to it.
    const std::string first = shownName();
    preview().NextPicture();
    EXPECT_NE(shownName(), first);
    preview().NextPicture();
    EXPECT_EQ(shownName(), first);
    // Deleting removes the shown file from the disk and from the list, and the remaining picture
    // takes its place. Once the last is gone, the default returns.
    preview().DeleteImage();
    EXPECT_FALSE(fs::exists(folder / first));
    ASSERT_EQ(preview().files.size(), 1u);
    EXPECT_NE(shownName(), first);
    preview().DeleteImage();
    EXPECT_TRUE(preview().files.empty());
    EXPECT_EQ(shownName(), "default_picture.png");
}

}  // namespace
}  // namespace cc::test
