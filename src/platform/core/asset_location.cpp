/*
 * Works out where the game's data lies from the path of the running binary. ownDataDirs() does the
 * lookup once per process, at the first call of a string getter, and the getters then build their
 * paths from that one result. The getters thus keep giving the same folders even if files move
 * while the game runs.
 */
#include "platform/core/asset_location.h"

#include <fstream>
#include <system_error>

namespace cc {

namespace fs = std::filesystem;

namespace {

// The running binary, as the kernel knows it: argv[0] may be a bare name
// found on PATH or a path relative to a folder the user has left.
fs::path ownExecutable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

const DataDirs& ownDataDirs() {
    static const DataDirs dirs = findDataDirs(ownExecutable());
    return dirs;
}

// Resolves ".." and links even when the end of the path does not exist. If that fails, the plain
// joined path is returned, so the caller still has a folder to name.
fs::path besideInstall(const fs::path& executable) {
    std::error_code ec;
    fs::path dir = fs::weakly_canonical(executable.parent_path() / CC_DATA_FROM_BIN, ec);
    return ec ? executable.parent_path() / CC_DATA_FROM_BIN : dir;
}

// "assets=DIR" and "generated=DIR" lines; false unless both are there.
bool readBuildTreeNote(const fs::path& note, DataDirs& dirs) {
    std::ifstream in(note);
    if (!in) return false;
    // Filled apart from `dirs`, so an incomplete note leaves the caller's value untouched. When a
    // key is repeated, its last line wins.
    DataDirs read;
    for (std::string line; std::getline(in, line);) {
        // rfind from position 0 matches only at the start of the line; 7 and 10 are the lengths of
        // the two keys.
        if (line.rfind("assets=", 0) == 0) read.assets = line.substr(7);
        if (line.rfind("generated=", 0) == 0) read.generated = line.substr(10);
    }
    if (read.assets.empty() || read.generated.empty()) return false;
    dirs = read;
    return true;
}

}  // namespace

fs::path installedDataDir(const fs::path& executable) {
    if (executable.empty()) return {};
    std::error_code ec;
    fs::path dir = besideInstall(executable);
    if (!fs::is_regular_file(dir / "build_list.json", ec)) return {};
    return dir;
}

DataDirs findDataDirs(const fs::path& executable) {
    if (fs::path installed = installedDataDir(executable); !installed.empty()) return {installed, installed};
    DataDirs dirs;
    if (!executable.empty() && readBuildTreeNote(executable.parent_path() / kBuildTreeNote, dirs)) return dirs;
    const fs::path expected = executable.empty() ? fs::path() : besideInstall(executable);
    return {expected, expected};
}

std::string builtInAssetDir() { return ownDataDirs().assets.string(); }

std::string generatedSoundDir() { return (ownDataDirs().generated / "sounds").string(); }

std::string generatedSpriteDir() { return (ownDataDirs().generated / "sprites").string(); }
std::string generatedPictureDir() { return (ownDataDirs().generated / "pictures").string(); }

std::string windowIconFile() { return (ownDataDirs().generated / "window-icon.png").string(); }

}  // namespace cc
