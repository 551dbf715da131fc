/*
 * Finds, parses and caches animation data by name. A controller request looks in the cache, then
 * searches the folders, and parsing gets a callback into clip for clips the controller does not
 * define itself, which fills the clip cache on the way. Controllers may hold bare pointers to
 * those clips, so the library must outlive the controllers it hands out.
 */
#include "platform/anim/animation_library.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/anim/anim_data_error.h"
#include "platform/core/asset_location.h"
#include "platform/core/json_text.h"
#include "platform/core/shared_json_files.h"

namespace cc {
namespace {

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw AnimDataError(path + ": cannot open");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return parseJsonText(text);
    } catch (const JsonTextError& e) {
        throw AnimDataError(path + ": " + e.what());
    }
}

}  // namespace

AnimationLibrary::AnimationLibrary(std::vector<std::string> directories) : dirs_(std::move(directories)) {}

std::string AnimationLibrary::defaultDirectory() { return builtInAssetDir() + "/animations"; }

std::string AnimationLibrary::findFile(const std::string& fileName) const {
    // Folders are tried in the order given, so an earlier one overrides a later one holding the
    // same file name.
    for (const auto& d : dirs_) {
        auto p = std::filesystem::path(d) / fileName;
        std::error_code ec;  // a name too long, or a folder we may not read: not here
        if (std::filesystem::exists(p, ec)) return p.string();
    }
    return {};
}

const AnimationClip* AnimationLibrary::clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    std::string path = findFile(name + ".clip.json");
    // A missing clip is reported as null and not cached, so a later call searches again; a missing
    // controller throws instead.
    if (path.empty()) return nullptr;
    // Parsed before the map is touched, so a throw leaves no empty entry behind to be found as a
    // clip next time.
    auto clip = std::make_unique<AnimationClip>(parseAnimationClip(*sharedJsonFile(path, readJson), name, path));
    return (clips_[name] = std::move(clip)).get();
}

std::shared_ptr<const AnimatorController> AnimationLibrary::addController(const std::string& name,
                                                                        const std::string& json) {
    const std::string where = name + ".controller.json";
    nlohmann::json j;
    try {
        j = parseJsonText(json);
    } catch (const JsonTextError& e) {
        throw AnimDataError(where + ": " + e.what());
    }
    std::shared_ptr<const AnimatorController> c =
        parseAnimatorController(j, name, where, [this](const std::string& n) { return clip(n); });
    // Replaces a controller cached under this name; animators already holding the old one keep it
    // alive through their shared pointer.
    controllers_[name] = c;
    return c;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(const std::string& name) {
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
    std::string path = findFile(name + ".controller.json");
    if (path.empty()) throw AnimDataError("animator controller '" + name + "' not found in the animation folders");
    std::shared_ptr<const AnimatorController> c =
        parseAnimatorController(*sharedJsonFile(path, readJson), name, path, [this](const std::string& n) { return clip(n); });
    controllers_[name] = c;
    return c;
}

}  // namespace cc
