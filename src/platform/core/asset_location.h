#pragma once
#include <filesystem>
#include <string>

namespace cc {

// Where the game's data lies. An installed binary reads the folder its own
// install put beside it (bin/../share/chromacannon), whatever the current
// folder; a binary in the build tree reads the source tree's assets and the
// clips generated into the build tree.

// The data folder of an install that holds `executable`, or empty when that
// binary was not installed (no build list in the folder beside it).
std::filesystem::path installedDataDir(const std::filesystem::path& executable);

// The asset folder the game reads when the command line names none.
std::string builtInAssetDir();

// The folder of the generated sound clips.
std::string generatedSoundDir();

}  // namespace cc
