#pragma once
#include <filesystem>
#include <string>

namespace cc {

// Where the game's data lies. An installed binary reads the folder its own install put beside
// it (bin/../share/games/chromacannon), whatever the current folder. A binary in the build tree
// finds the note the build writes beside it, naming the source tree's assets and the folder of
// the files generated at build time; nothing of the build tree is compiled in, so an installed
// binary never falls back to it.

// The data folder of an install that holds `executable`, or empty when that
// binary was not installed (no build list in the folder beside it).
std::filesystem::path installedDataDir(const std::filesystem::path& executable);

struct DataDirs {
    std::filesystem::path assets;     // build list, scenes, templates, ...
    std::filesystem::path generated;  // sound clips, UI sprites and the window icon made at build time
};

// The name of the note a build writes beside its binaries.
inline constexpr const char* kBuildTreeNote = "chromacannon-build-tree";

// An install's folder, else the build tree's note, else the folder an install would have (so a
// missing data folder is reported where it was looked for).
DataDirs findDataDirs(const std::filesystem::path& executable);

// The asset folder the game reads when the command line names none.
std::string builtInAssetDir();

// The folder of the generated sound clips.
std::string generatedSoundDir();

// The folder of the UI sprites drawn at build time.
std::string generatedSpriteDir();

// The folder of the pictures drawn at build time (the photo levels' default pictures).
std::string generatedPictureDir();

// The PNG the window shows as its icon.
std::string windowIconFile();

}  // namespace cc
