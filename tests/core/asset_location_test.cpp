// Which data folder a binary takes for its own: the one its install put beside
// it, and never a stray or half-made folder, so a build-tree binary keeps the
// source tree's assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/asset_location.h"

using cc::DataDirs;
using cc::findDataDirs;
using cc::installedDataDir;

namespace fs = std::filesystem;

TEST(AssetLocation, AnInstallIsKnownByTheBuildListBesideTheBinary) {
    struct Case {
        const char* what;
        std::vector<std::string> files;  // made under the scratch root
        std::string executable;          // under the scratch root; empty: none known
        bool installed;
    };
    const std::string data = (fs::path("usr/bin") / CC_DATA_FROM_BIN).lexically_normal().string();
    const Case cases[] = {
        {"an install", {"usr/bin/chromacannon", data + "/build_list.json"}, "usr/bin/chromacannon", true},
        {"a build tree", {"build/chromacannon", "assets/build_list.json"}, "build/chromacannon", false},
        {"a data folder without a build list", {"usr/bin/chromacannon", data + "/scenes/1.json"}, "usr/bin/chromacannon", false},
        {"a build list that is a folder", {"usr/bin/chromacannon", data + "/build_list.json/x"}, "usr/bin/chromacannon", false},
        {"no binary path", {data + "/build_list.json"}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = fs::temp_directory_path() / ("cc-install-" + std::to_string(getpid()));
        fs::remove_all(root);
        for (const std::string& f : c.files) {
            fs::create_directories((root / f).parent_path());
            std::ofstream(root / f) << "[]";
        }
        const fs::path found = installedDataDir(c.executable.empty() ? fs::path() : root / c.executable);
        if (c.installed)
            EXPECT_EQ(found, fs::canonical(root / data));
        else
            EXPECT_TRUE(found.empty()) << found;
        fs::remove_all(root);
    }
}

// A build-tree binary finds the source tree through the note the build writes beside it, an
// install through its data folder; neither names the other's folders, and with neither the
// answer is the folder an install would have, so the error names where the data was looked for.
TEST(AssetLocation, DataComesFromTheInstallOrTheBuildTreesNoteAndNothingElse) {
    const fs::path root = fs::temp_directory_path() / ("cc-data-" + std::to_string(getpid()));
    const std::string data = (fs::path("usr/games") / CC_DATA_FROM_BIN).lexically_normal().string();
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // path under root, content
        std::string executable;
        std::string assets, generated;  // expected, under root
    };
    const std::string note = cc::kBuildTreeNote;
    const Case cases[] = {
        {"an install", {{"usr/games/chromacannon", ""}, {data + "/build_list.json", "[]"}}, "usr/games/chromacannon",
         data, data},
        {"a build tree",
         {{"build/chromacannon", ""},
          {"build/" + note, "assets=" + (root / "src/assets").string() + "\ngenerated=" + (root / "build/gen").string() + "\n"}},
         "build/chromacannon", "src/assets", "build/gen"},
        {"an install wins over a stray note",
         {{"usr/games/chromacannon", ""}, {data + "/build_list.json", "[]"}, {"usr/games/" + note, "assets=/x\ngenerated=/y\n"}},
         "usr/games/chromacannon", data, data},
        {"a note without the generated folder", {{"build/chromacannon", ""}, {"build/" + note, "assets=/x\n"}},
         "build/chromacannon", "build/" + std::string(CC_DATA_FROM_BIN), "build/" + std::string(CC_DATA_FROM_BIN)},
        {"neither", {{"opt/chromacannon", ""}}, "opt/chromacannon", "opt/" + std::string(CC_DATA_FROM_BIN),
         "opt/" + std::string(CC_DATA_FROM_BIN)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        for (const auto& [f, content] : c.files) {
            fs::create_directories((root / f).parent_path());
            std::ofstream(root / f) << content;
        }
        const DataDirs dirs = findDataDirs(root / c.executable);
        EXPECT_EQ(dirs.assets, fs::weakly_canonical(root / c.assets));
        EXPECT_EQ(dirs.generated, fs::weakly_canonical(root / c.generated));
    }
    fs::remove_all(root);
}
