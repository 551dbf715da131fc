/*
 * Exercises the route a player's picture takes into the game: finding the pictures folder, listing
 * its files, loading one scaled to a size limit, and picking one through a permission question and
 * a gallery. The folder and loader tests work on real files in a fresh folder that they remove at
 * the end. The gallery tests share a fixture that registers a permission object and a gallery as
 * the current ones. There, a choice, a cancel or a drop is only noted at first, and the caller
 * hears of it when pump runs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>

#include "photo/broken_pictures.h"
#include "platform/render/texture.h"
#include "platform/services/picture_folder.h"
#include "platform/services/picture_gallery.h"
#include "platform/services/picture_loading.h"
#include "platform/services/picture_permission.h"
#include "support/game_binary.h"
#include "support/harness.h"

namespace cc::test {
namespace {

namespace fs = std::filesystem;

TEST(PicturesFolder, XdgAnswerIsTakenOnlyAsOneAbsoluteFolderThatIsNotHome) {
    const fs::path root = freshFolder("xdg-answer");
    fs::create_directories(root / "Pictures");
    const std::string pictures = (root / "Pictures").string();
    // The root itself plays the home folder. It exists and is absolute, so the case that returns
    // it can only be refused for being home.
    const std::string home = root.string();
    // Taken cases must come back as exactly the Pictures path, with or without the trailing
    // newline; the rest must give an empty optional.
    struct Case {
        std::string output;
        bool taken;
    } cases[] = {
        {pictures + "\n", true},
        {pictures, true},
        {"Pictures\n", false},                      // relative
        {pictures + "\n/etc\n", false},             // two lines
        {home + "\n", false},                       // no Pictures folder set
        {(root / "gone").string() + "\n", false},   // not there
        {"", false},
        {std::string("/tmp\0/x", 7), false},
    };
    for (const Case& c : cases) {
        const auto folder = folderFromXdgAnswer(c.output, home);
        EXPECT_EQ(folder.has_value(), c.taken) << "\"" << c.output << "\"";
        // EXPECT does not stop the test, so the folder is checked again before it is dereferenced.
        // A wrongly refused case is then reported instead of reading an empty optional.
        if (folder && c.taken) {
            EXPECT_EQ(*folder, pictures);
        }
    }
    fs::remove_all(root);
}

// The environment of one test, put back after it.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive the change. An empty optional records that the variable was unset, which
    // differs from being set to an empty string.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    // A variable that did not exist before is removed, not left behind empty.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PicturesFolder, AsksXdgUserDirAndFallsBackToHomePictures) {
    const fs::path home = freshFolder("pictures-home");
    fs::create_directories(home / "Pictures");
    fs::create_directories(home / "Photos" / "Mine");
    fs::create_directories(home / "config");
    // HOME and the config folder are both redirected, so the settings of the machine running the
    // tests cannot decide the answer.
    ScopedEnv homeVar("HOME", home.string());
    ScopedEnv config("XDG_CONFIG_HOME", (home / "config").string());
    // Nothing set: xdg-user-dir names the home folder itself, which is no Pictures folder.
    EXPECT_EQ(picturesFolder(), (home / "Pictures").string());
    // The temporary stream is closed at the end of this statement, so the file is fully written
    // before picturesFolder looks for it.
    std::ofstream(home / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Photos/Mine\"\n";
    EXPECT_EQ(picturesFolder(), (home / "Photos" / "Mine").string());
    // With the settings file and the fallback folder both gone, the answer is an empty string.
    // Photos/Mine still exists, but nothing names it any more.
    fs::remove_all(home / "Pictures");
    fs::remove(home / "config" / "user-dirs.dirs");
    EXPECT_EQ(picturesFolder(), "");
    fs::remove_all(home);
}

TEST(PicturesFolder, ListsPngAndJpegFilesNewestFirst) {
    const fs::path root = freshFolder("picture-list");
    const auto now = fs::file_time_type::clock::now();
    // Each file is made one hour older than the one before: new.PNG is current, mid.jpeg is 1 hour
    // old, old.jpg 2, notes.txt 3 and older.png 4. The expected order is therefore this list
    // without the text file.
    int age = 0;
    for (const char* name : {"new.PNG", "mid.jpeg", "old.jpg", "notes.txt", "older.png"}) {
        // One letter is no valid picture, so the listing has to go by name and file type, not by
        // content. Upper-case PNG counts as well.
        std::ofstream(root / name) << "x";
        fs::last_write_time(root / name, now - std::chrono::hours(age++));
    }
    // A folder and a symbolic link with picture names are added, and neither may appear in the
    // result, even though the link leads to a listed file.
    fs::create_directories(root / "folder.png");
    fs::create_symlink(root / "new.PNG", root / "link.png");
    const std::vector<std::string> files = listPictureFiles(root.string());
    std::vector<std::string> names;
    for (const std::string& f : files) names.push_back(fs::path(f).filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"new.PNG", "mid.jpeg", "old.jpg", "older.png"}));
    // A missing folder gives an empty list instead of an exception.
    EXPECT_TRUE(listPictureFiles((root / "missing").string()).empty());
    fs::remove_all(root);
}

TEST(PictureLoader, FitsLargePicturesInsideTheLargestSideAveragingPixels) {
    Picture big(4096, 1024, 4);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) {
            std::uint8_t* p = big.at(x, y);
            p[0] = (x % 2) ? 200 : 100;  // averages to 150 over two columns
            p[1] = 0, p[2] = 0, p[3] = 255;
        }
    // The longer side goes from 4096 to 2048, so the factor is 2 and the height becomes 1024 / 2 =
    // 512. Output column 7 covers source columns 14 and 15, whose reds of 100 and 200 average to
    // 150; taking just one column would give 100 or 200.
    const Picture fitted = fitPicture(big, 2048);
    EXPECT_EQ(fitted.width, 2048);
    EXPECT_EQ(fitted.height, 512);
    EXPECT_EQ(fitted.at(7, 3)[0], 150);
    // Here the height is the longer side: 300 * 2048 / 5000 = 122.88, which rounds to 123.
    // Truncating would give 122.
    const Picture tall = fitPicture(Picture(300, 5000, 3), 2048);
    EXPECT_EQ(tall.width, 123);
    EXPECT_EQ(tall.height, 2048);
    // A picture already within the limit keeps its size; fitting never enlarges it.
    const Picture small = fitPicture(Picture(640, 480, 4), 2048);
    EXPECT_EQ(small.width, 640);
    EXPECT_EQ(small.height, 480);
}

TEST(PictureLoader, TakesPngAndJpegAsMipMappedTexturesNoLargerThanAsked) {
    const fs::path root = freshFolder("picture-load");
    Picture wide(3000, 1000, 3);
    for (size_t i = 0; i < wide.pixels.size(); ++i) wide.pixels[i] = static_cast<std::uint8_t>(i % 251);
    ASSERT_TRUE(savePng(wide, (root / "wide.png").string()));
    ASSERT_TRUE(saveJpeg(Picture(320, 200, 3), (root / "photo.jpg").string()));
    PictureProblem why = PictureProblem::None;
    auto png = loadPictureTexture((root / "wide.png").string(), 2048, why);
    ASSERT_TRUE(png) << describePictureProblem(why, false);
    EXPECT_EQ(png->width(), 2048);
    // 1000 * 2048 / 3000 = 682.67, rounded to 683. The limit applies to the longer side and the
    // other follows in proportion.
    EXPECT_EQ(png->height(), 683);
    auto jpeg = loadPictureTexture((root / "photo.jpg").string(), 2048, why);
    ASSERT_TRUE(jpeg) << describePictureProblem(why, false);
    EXPECT_EQ(jpeg->width(), 320);
    EXPECT_EQ(jpeg->height(), 200);
    fs::remove_all(root);
}

TEST(PictureLoader, RefusesEveryBrokenPictureWithAReason) {
    const fs::path root = freshFolder("picture-broken");
    // Whatever is wrong with a file, the loader must return null, set a reason, and have text for
    // that reason with either value of the flag.
    for (const BrokenPicture& b : writeBrokenPictures(root)) {
        PictureProblem why = PictureProblem::None;
        EXPECT_EQ(loadPictureTexture(b.path.string(), 2048, why), nullptr) << b.what;
        EXPECT_NE(why, PictureProblem::None) << b.what;
        EXPECT_FALSE(describePictureProblem(why, false).empty());
        EXPECT_FALSE(describePictureProblem(why, true).empty());
    }
    // The same variable is reused for four loads. Each expected reason differs from the one
    // before, so a call that left the old value in place would fail.
    PictureProblem why = PictureProblem::None;
    loadPictureTexture((root / "wide.png").string(), 2048, why);
    EXPECT_EQ(why, PictureProblem::TooLarge);
    loadPictureTexture((root / "list.png").string(), 2048, why);
    EXPECT_EQ(why, PictureProblem::NotAPicture);
    loadPictureTexture((root / "truncated.png").string(), 2048, why);
    EXPECT_EQ(why, PictureProblem::Damaged);
    loadPictureTexture((root / "folder.png").string(), 2048, why);
    EXPECT_EQ(why, PictureProblem::Unreadable);
    fs::remove_all(root);
}

class PictureServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentPicturePermission(&permission);
        setCurrentPictureGallery(&gallery);
    }
    // Both globals are cleared here, while the gallery and permission members still exist, because
    // TearDown runs before the fixture is destroyed.
    void TearDown() override {
        setCurrentPictureGallery(nullptr);
        setCurrentPicturePermission(nullptr);
    }
    Harness h;
    PicturePermission permission;
    PictureGallery gallery;
    std::vector<std::optional<std::string>> answers;
    // Builds a callback that appends every answer to the fixture's list, with an empty optional
    // standing for a cancelled pick. It captures the fixture pointer, so it may only be called
    // while the fixture lives.
    PictureGallery::PickDone record() {
        return [this](const std::optional<std::string>& p) { answers.push_back(p); };
    }
};

TEST_F(PictureServicesTest, ThePlayerIsAskedOnceAndTheAnswerIsKept) {
    EXPECT_FALSE(permission.granted());
    // Picking without permission returns Denied, but it also starts the question to the player.
    // The gallery stays closed, so the caller has to pick again once permission is given.
    EXPECT_EQ(gallery.pick("Select image", 2048, record()), PictureGallery::PermissionResult::Denied);
    EXPECT_TRUE(permission.asking());
    EXPECT_FALSE(gallery.isOpen());
    permission.answer(false);
    // The refusal is stored as 0. The default of -1 shows that a value was really written, since a
    // missing key would return -1.
    EXPECT_EQ(h.prefs().getInt(PicturePermission::kAnswerKey, -1), 0);
    // Refused: asking again opens no window; the game's hint windows offer to allow it.
    permission.request();
    EXPECT_FALSE(permission.asking());
    EXPECT_FALSE(permission.granted());
    // A stored refusal is not final: a later yes replaces it, and the next pick opens the window
    // with the title and size limit it was given.
    permission.answer(true);
    EXPECT_TRUE(permission.granted());
    EXPECT_EQ(gallery.pick("Select image", 2048, record()), PictureGallery::PermissionResult::Granted);
    EXPECT_TRUE(gallery.isOpen());
    EXPECT_EQ(gallery.title(), "Select image");
    EXPECT_EQ(gallery.maxSize(), 2048);
}

TEST_F(PictureServicesTest, AnswersComeAfterTheFrameAndDropsReachTheLastCaller) {
    permission.answer(true);
    gallery.pick("Select image", 2048, record());
    gallery.choose("/pictures/a.png");
    EXPECT_TRUE(answers.empty());  // never from inside the call that chose
    gallery.pump();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], "/pictures/a.png");
    // A cancelled pick still produces an answer, an empty optional, so the caller hears back after
    // giving up as well as after choosing.
    gallery.pick("Select image", 2048, record());
    gallery.cancel();
    gallery.pump();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], std::nullopt);
    // Closed, a dropped picture still goes to the last caller; once it is gone, to no one.
    gallery.drop("/elsewhere/b.jpg");
    gallery.pump();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2], "/elsewhere/b.jpg");
    // After this call the drop is swallowed: pump delivers nothing and the count stays at 3.
    gallery.forgetCaller();
    gallery.drop("/elsewhere/c.jpg");
    gallery.pump();
    EXPECT_EQ(answers.size(), 3u);
}

TEST_F(PictureServicesTest, AScriptedPickAnswersTheFirstOpeningWithoutAWindow) {
    gallery.setScriptedPick("/tests/p.jpg");
    // Permission has not been given at this point, yet the scripted pick reports Granted. Its
    // answer still arrives only through pump, like a real choice.
    EXPECT_EQ(gallery.pick("Select image", 2048, record()), PictureGallery::PermissionResult::Granted);
    EXPECT_FALSE(gallery.isOpen());
    gallery.pump();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], "/tests/p.jpg");
    // The next opening is the player's own.
    permission.answer(true);
    // The script was used up by the first pick, so this one needs the permission just granted and
    // opens the window.
    gallery.pick("Select image", 2048, record());
    EXPECT_TRUE(gallery.isOpen());
}

}  // namespace
}  // namespace cc::test
