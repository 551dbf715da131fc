/*
 * Picks the store's path: the given folder first, then SDL's per-user one, then the current
 * folder.
 */
#include "platform/prefs/prefs_path.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <filesystem>

namespace cc {

namespace {
constexpr const char* kFileName = "prefs.sqlite";
}

std::string defaultPrefsPath(const std::string& dataDir) {
    if (!dataDir.empty()) return (std::filesystem::path(dataDir) / kFileName).string();
    if (char* base = SDL_GetPrefPath("ChromaCannon", "ChromaCannon")) {
        // SDL's path ends with a separator, so the name is appended directly; copied before the
        // buffer is freed.
        std::string path = std::string(base) + kFileName;
        SDL_free(base);
        return path;
    }
    spdlog::warn("Prefs: no per-user folder ({}); using the current folder", SDL_GetError());
    return kFileName;
}

} // namespace cc
