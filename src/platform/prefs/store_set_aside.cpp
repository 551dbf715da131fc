#include "platform/prefs/store_set_aside.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace cc {

namespace {

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Two bad files within one second must not overwrite each other.
std::string freeAsideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + utcStamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(name, ec) || std::filesystem::exists(name + "-wal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

} // namespace

std::string setAsideStoreFile(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    const std::string aside = freeAsideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // A leftover log belongs with the file it was written for, never with the fresh store.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, ec)) {
            fs::rename(path + suffix, aside + suffix, ec);
            // Left in place SQLite may replay it into the fresh file; the caller checks again.
            if (ec) error = "could not move " + path + suffix + ": " + ec.message();
        }
    }
    return aside;
}

} // namespace cc
