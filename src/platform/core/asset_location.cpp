#include "platform/core/asset_location.h"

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

const fs::path& installedDir() {
    static const fs::path dir = installedDataDir(ownExecutable());
    return dir;
}

}  // namespace

fs::path installedDataDir(const fs::path& executable) {
    if (executable.empty()) return {};
    std::error_code ec;
    fs::path dir = fs::weakly_canonical(executable.parent_path() / CC_DATA_FROM_BIN, ec);
    if (ec || !fs::is_regular_file(dir / "build_list.json", ec)) return {};
    return dir;
}

std::string builtInAssetDir() {
    return installedDir().empty() ? std::string(CC_ASSET_DIR) : installedDir().string();
}

std::string generatedSoundDir() {
    // The install puts the generated clips beside the other data.
    return installedDir().empty() ? std::string(CC_GENERATED_DIR) + "/sounds" : (installedDir() / "sounds").string();
}

}  // namespace cc
