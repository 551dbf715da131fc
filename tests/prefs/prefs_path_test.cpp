/*
 * Checks which path defaultPrefsPath returns and what it does to the folders on disk. A directory
 * passed in is used as given; without one, the answer depends on XDG_DATA_HOME, which DataHome
 * points at a fresh scratch folder. The last test lays out old and new save folders before the
 * call, then tells by the file's content which store ended up at the returned path.
 */
#include "platform/prefs/prefs_path.h"
#include "prefs/prefs_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace cc {
namespace {

// Points SDL's per-user folder into the scratch folder for the life of the object.
class DataHome {
public:
    explicit DataHome(const std::string& dir) {
        // Copied into a string because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("XDG_DATA_HOME")) previous_ = old;
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    ~DataHome() {
        // A variable that was not set before is removed again, not left as an empty string.
        if (previous_) setenv("XDG_DATA_HOME", previous_->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }

private:
    std::optional<std::string> previous_;
};

TEST(PrefsPath, DataDirGivenByTheAppWins) {
    EXPECT_EQ(defaultPrefsPath("/tmp/cc-data"), "/tmp/cc-data/prefs.sqlite");
    EXPECT_EQ(defaultPrefsPath("relative/dir/"), "relative/dir/prefs.sqlite");
}

TEST(PrefsPath, OtherwiseThePerUserFolderOfTheGame) {
    test::ScratchDir dir;
    // Declared after dir, so it is destroyed first and the variable is restored while dir still
    // exists.
    DataHome home(dir.path().string());
    const std::string path = defaultPrefsPath();
    EXPECT_EQ(path, (dir.path() / "chromacannon" / "prefs.sqlite").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "chromacannon"));
    // The names differ only in case, so this needs a case-sensitive file system.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ChromaCannon"));
}

// The folder earlier versions kept saves in moves over whole, once, and never over saves the
// new folder already holds.
TEST(PrefsPath, SavesInTheOldFolderMoveOverOnce) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        bool oldStore, newFolder, newStore;
        bool moved;
    };
    const Case cases[] = {
        {"first start after the update", true, false, false, true},
        {"a new folder made but still empty", true, true, false, true},
        {"saves in both: the new ones stay", true, true, true, false},
        {"nothing old", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir dir;
        DataHome home(dir.path().string());
        const fs::path old = dir.path() / "ChromaCannon" / "ChromaCannon", now = dir.path() / "chromacannon";
        if (c.oldStore) {
            fs::create_directories(old);
            // The temporary stream closes at the end of the statement, so the bytes are written
            // before defaultPrefsPath looks.
            std::ofstream(old / "prefs.sqlite") << "old";
            std::ofstream(old / "chromacannon.log") << "old log";
        }
        if (c.newFolder) fs::create_directories(now);
        if (c.newStore) std::ofstream(now / "prefs.sqlite") << "new";
        const std::string path = defaultPrefsPath();
        EXPECT_EQ(path, (now / "prefs.sqlite").string());
        std::ifstream store(path);
        std::string content;
        std::getline(store, content);
        if (c.moved) {
            EXPECT_EQ(content, "old");
            EXPECT_TRUE(fs::exists(now / "chromacannon.log"));
            // Checks the outer of the two nested old folders, so both levels must be gone.
            EXPECT_FALSE(fs::exists(dir.path() / "ChromaCannon")) << "the empty old folder is gone";
        } else if (c.newStore) {
            EXPECT_EQ(content, "new");
            EXPECT_TRUE(fs::exists(old / "prefs.sqlite")) << "the old saves are not thrown away";
        }
    }
}

} // namespace
} // namespace cc
