/*
 * Drives the picture permission question and the gallery window by taps and checks what reaches
 * the caller of a pick. Each test gets its own permission and gallery, made current before the
 * scene loads and cleared again before the fixture destroys them. A pick answers through a
 * callback that appends to one list, so a test sees both how often it was answered and with what.
 * Windows open and close over the following frames, so steps stand between a pick and the search
 * for its window.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/render/picture.h"
#include "platform/services/picture_gallery.h"
#include "platform/services/picture_permission.h"
#include "platform/services/picture_windows.h"
#include "platform/ui/text.h"
#include "support/game_binary.h"
#include "support/harness.h"

namespace cc::test {
namespace {

namespace fs = std::filesystem;

// The windows of the picture services over an empty scene of the game's assets.
class PictureWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentPicturePermission(&permission);
        setCurrentPictureGallery(&gallery);
        h.loadString(R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]}]})");
    }
    void TearDown() override {
        setCurrentPictureGallery(nullptr);
        setCurrentPicturePermission(nullptr);
        fs::remove_all(folder);
    }
    std::string text(const std::string& path) { return h.obj(path).getComponent<Text>()->text; }

    Harness h{gameAssets()};
    PicturePermission permission;
    PictureGallery gallery;
    fs::path folder = freshFolder("gallery-window");
    std::vector<std::optional<std::string>> answers;
    // The callback holds the fixture's address, so it must not be called after the test's end.
    PictureGallery::PickDone record() {
        return [this](const std::optional<std::string>& p) { answers.push_back(p); };
    }
};

TEST_F(PictureWindowsTest, TheFirstUseQuestionTakesTheAnswerThroughItsButtons) {
    gallery.pick("Select image", 2048, record());
    h.step(2);
    ASSERT_NE(h.engine().find("PicturePermissionWindow"), nullptr);
    h.tap("PicturePermissionWindow/Backdrop/Panel/Allow");
    h.step(2);
    // The fallback of -1 keeps "nothing stored" apart from the stored 1.
    EXPECT_EQ(h.prefs().getInt(PicturePermission::kAnswerKey, -1), 1);
    EXPECT_EQ(h.engine().find("PicturePermissionWindow"), nullptr);
    // Asked once: the next pick opens the gallery itself.
    gallery.pick("Select image", 2048, record());
    h.step(2);
    EXPECT_EQ(h.engine().find("PicturePermissionWindow"), nullptr);
    EXPECT_NE(h.engine().find("PictureGallery"), nullptr);
}

TEST_F(PictureWindowsTest, TheGalleryShowsThePicturesNewestFirstAndATapPicksOne) {
    const auto now = fs::file_time_type::clock::now();
    int age = 0;
    for (const char* name : {"newest.png", "middle.png", "oldest.png"}) {
        Picture p(40, 30, 3);
        ASSERT_TRUE(savePng(p, (folder / name).string()));
        // The times are set by hand because the files are written newest first, the reverse of
        // what their names claim. The increment comes first, so they are 1, 2 and 3 minutes old.
        fs::last_write_time(folder / name, now - std::chrono::minutes(++age));
    }
    gallery.setFolder(folder.string());
    // Answering beforehand skips the question, so the pick leads straight to the gallery.
    permission.answer(true);
    gallery.pick("Select image", 2048, record());
    h.step(6);
    GameObject& window = h.obj("PictureGallery");
    // The list is read before the tap, since the reference belongs to a window that the pick
    // closes.
    const auto& files = window.getComponent<PictureGalleryWindow>()->files();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(fs::path(files[0]).filename(), "newest.png");
    EXPECT_EQ(fs::path(files[2]).filename(), "oldest.png");
    EXPECT_EQ(text("PictureGallery/Backdrop/Title"), "Select image");
    // Thumbnails count from zero, so Thumbnail1 is the second newest file, middle.png.
    h.tap("PictureGallery/Backdrop/Grid/Thumbnail1");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(fs::path(*answers[0]).filename(), "middle.png");
    h.step(2);
    EXPECT_EQ(h.engine().find("PictureGallery"), nullptr);
}

TEST_F(PictureWindowsTest, CancelAnswersWithNoPictureAndAnEmptyFolderSaysSo) {
    gallery.setFolder(folder.string());
    permission.answer(true);
    gallery.pick("Select image", 2048, record());
    h.step(3);
    EXPECT_NE(text("PictureGallery/Backdrop/Message").find("No PNG or JPEG pictures"), std::string::npos);
    // The language changes while the window is open, and one step is enough for the message to
    // follow.
    h.device().setSystemLanguage("Russian");
    h.step();
    EXPECT_NE(text("PictureGallery/Backdrop/Message").find("нет картинок PNG или JPEG"), std::string::npos);
    gallery.setMessage("list.png: The file is not a PNG or JPEG picture.");
    h.step();
    EXPECT_EQ(text("PictureGallery/Backdrop/Message"), "list.png: The file is not a PNG or JPEG picture.");
    h.tap("PictureGallery/Backdrop/Cancel");
    ASSERT_EQ(answers.size(), 1u);
    // Cancelling still calls back once, with no value, so the caller is not left waiting.
    EXPECT_EQ(answers[0], std::nullopt);
}

}  // namespace
}  // namespace cc::test
