/*
 * Checks how the path of the prefs file is chosen: a folder handed in by the caller is used, with
 * or without a closing slash, and otherwise the path lies in a per-user folder, which has to exist
 * once the call returns.
 */
#include "platform/prefs/prefs_path.h"
#include "prefs/prefs_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace cc {
namespace {

// Points SDL's per-user folder into the scratch folder for the life of the object.
class DataHome {
public:
    explicit DataHome(const std::string& dir) {
        // Copied into a string at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("XDG_DATA_HOME")) previous_ = old;
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    ~DataHome() {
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
    DataHome home(dir.path().string());
    const std::string path = defaultPrefsPath();
    EXPECT_EQ(path, (dir.path() / "ChromaCannon" / "ChromaCannon" / "prefs.sqlite").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "ChromaCannon" / "ChromaCannon"));
}

} // namespace
} // namespace cc
