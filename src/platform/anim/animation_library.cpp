/*
 * Finds, parses and caches animation data by name, searching a list of folders in order. Parsing a
 * controller resolves clip names that are not inline back through clip(), so controllers share the
 * same clip objects. Controllers leave as shared pointers, while clips stay owned by the library,
 * which must outlive the raw clip pointers held by states.
 */
#include "platform/anim/animation_library.h"

#include <filesystem>
#include <fstream>

#include "platform/anim/anim_data_error.h"
#include "platform/core/asset_location.h"

namespace cc {
namespace {

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw AnimDataError(path + ": cannot open");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw AnimDataError(path + ": not valid JSON (" + e.what() + ")");
    }
}

}  // namespace

AnimationLibrary::AnimationLibrary(std::vector<std::string> directories) : dirs_(std::move(directories)) {}

std::string AnimationLibrary::defaultDirectory() { return builtInAssetDir() + "/animations"; }

// The first folder holding the file wins, so earlier folders override later ones; an empty string
// means no folder has it.
std::string AnimationLibrary::findFile(const std::string& fileName) const {
    for (const auto& d : dirs_) {
        auto p = std::filesystem::path(d) / fileName;
        if (std::filesystem::exists(p)) return p.string();
    }
    return {};
}

// Returns null for a missing file, which the controller parser turns into an error with the JSON
// path. Misses are not cached, and cached clips are never replaced, so returned pointers stay
// valid while the library lives.
const AnimationClip* AnimationLibrary::clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    std::string path = findFile(name + ".clip.json");
    if (path.empty()) return nullptr;
    auto clip = std::make_unique<AnimationClip>(parseAnimationClip(readJson(path), name, path));
    return (clips_[name] = std::move(clip)).get();
}

std::shared_ptr<const AnimatorController> AnimationLibrary::addController(const std::string& name,
                                                                        const std::string& json) {
    const std::string where = name + ".controller.json";
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw AnimDataError(where + ": not valid JSON (" + e.what() + ")");
    }
    std::shared_ptr<const AnimatorController> c =
        parseAnimatorController(j, name, where, [this](const std::string& n) { return clip(n); });
    // Replaces any cached controller of that name; holders of the previous one keep it through
    // their shared pointer.
    controllers_[name] = c;
    return c;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(const std::string& name) {
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
    std::string path = findFile(name + ".controller.json");
    if (path.empty()) throw AnimDataError("animator controller '" + name + "' not found in the animation folders");
    std::shared_ptr<const AnimatorController> c =
        parseAnimatorController(readJson(path), name, path, [this](const std::string& n) { return clip(n); });
    controllers_[name] = c;
    return c;
}

}  // namespace cc
