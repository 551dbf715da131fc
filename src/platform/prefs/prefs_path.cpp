/*
 * Settles the store's path by falling through three choices: the caller's folder, the per-user
 * folder, then the bare file name in the current folder. Asking for the per-user folder also moves
 * an old folder over and creates the new one, so the lookup can change the disk.
 */
#include "platform/prefs/prefs_path.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <system_error>

namespace cc {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFileName = "prefs.sqlite";

bool emptyOrMissing(const fs::path& dir) {
    std::error_code ec;
    // A lookup that fails counts as not empty, so a folder that cannot be examined is left alone.
    if (!fs::exists(dir, ec)) return !ec;
    return fs::is_directory(dir, ec) && fs::is_empty(dir, ec);
}
}  // namespace

bool moveOldDataDir(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::is_directory(from, ec) || !emptyOrMissing(to)) return false;
    // remove() refuses a folder that holds files, so anything put there since the check above
    // survives.
    fs::remove(to, ec);  // an empty folder only
    fs::create_directories(to.parent_path(), ec);
    fs::rename(from, to, ec);
    if (ec) {
        spdlog::warn("Prefs: cannot move {} to {} ({}); the old folder stays", from.string(), to.string(), ec.message());
        return false;
    }
    if (emptyOrMissing(from.parent_path())) fs::remove(from.parent_path(), ec);
    return true;
}

std::string userDataDir() {
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = fs::path(home) / ".local" / "share";
    else return {};
    const fs::path dir = base / "chromacannon";
    moveOldDataDir(base / "ChromaCannon" / "ChromaCannon", dir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir.string() + "/";
}

std::string defaultPrefsPath(const std::string& dataDir) {
    if (!dataDir.empty()) return (fs::path(dataDir) / kFileName).string();
    if (const std::string dir = userDataDir(); !dir.empty()) return dir + kFileName;
    return kFileName;
}

} // namespace cc
