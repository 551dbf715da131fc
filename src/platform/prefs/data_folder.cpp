/*
 * Keeps one process-wide folder string; the setter cuts trailing slashes, so "/a//" becomes "/a",
 * while a lone "/" stays.
 */
#include "platform/prefs/data_folder.h"

namespace cc {

namespace {
std::string& folder() {
    static std::string value = ".";
    return value;
}
}  // namespace

const std::string& persistentDataFolder() { return folder(); }

void setPersistentDataFolder(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    folder() = path.empty() ? "." : std::move(path);
}

}  // namespace cc
