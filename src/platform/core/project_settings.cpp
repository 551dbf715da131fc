/*
 * Fills the layer, tag and ignored-pair tables from JSON and answers lookups on them. loadFile
 * hands its text to loadString, which must read layers before ignoreCollisions because the pairs
 * are resolved by layer name. A layer's position in the list is its index, its row and column in
 * the matrix and its bit in a mask.
 */
#include "platform/core/project_settings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/json_text.h"
#include "platform/core/scene_error.h"

namespace cc {

void ProjectSettings::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw SceneError(path + ": cannot open the project settings");
    std::stringstream ss;
    ss << in.rdbuf();
    loadString(ss.str(), path);
}

void ProjectSettings::loadString(const std::string& text, const std::string& file) {
    nlohmann::json j;
    try {
        j = parseJsonText(text);
    } catch (const JsonTextError& e) {
        throw SceneError(file + ": /: " + e.what());
    }
    auto fail = [&](const std::string& where, const std::string& what) {
        throw SceneError(file + ": " + where + ": " + what);
    };
    if (!j.is_object()) fail("/", "expected an object");
    if (j.contains("layers")) {
        const auto& l = j["layers"];
        // The limit keeps each index inside the matrix and the 32-bit masks.
        if (!l.is_array() || l.size() > kMaxLayers) fail("/layers", "expected an array of at most 32 names");
        layers_.clear();
        for (size_t i = 0; i < l.size(); ++i) {
            if (!l[i].is_string()) fail("/layers/" + std::to_string(i), "expected a layer name");
            layers_.push_back(l[i].get<std::string>());
        }
    }
    if (j.contains("tags")) {
        const auto& t = j["tags"];
        if (!t.is_array()) fail("/tags", "expected an array of names");
        // "Untagged" stays first whatever the file lists.
        tags_ = {"Untagged"};
        for (size_t i = 0; i < t.size(); ++i) {
            if (!t[i].is_string()) fail("/tags/" + std::to_string(i), "expected a tag name");
            tags_.push_back(t[i].get<std::string>());
        }
    }
    // Cleared on every load, while missing layers or tags keep their current values. Pairs are
    // stored as indices, so old ones would otherwise apply to whichever layers now hold those
    // positions.
    ignore_ = {};
    if (j.contains("ignoreCollisions")) {
        const auto& p = j["ignoreCollisions"];
        if (!p.is_array()) fail("/ignoreCollisions", "expected an array of layer pairs");
        for (size_t i = 0; i < p.size(); ++i) {
            const std::string where = "/ignoreCollisions/" + std::to_string(i);
            if (!p[i].is_array() || p[i].size() != 2 || !p[i][0].is_string() || !p[i][1].is_string())
                fail(where, "expected a pair of layer names");
            int a = layerIndex(p[i][0].get<std::string>());
            int b = layerIndex(p[i][1].get<std::string>());
            if (a < 0 || b < 0) fail(where, "unknown layer");
            setLayersCollide(a, b, false);
        }
    }
}

int ProjectSettings::layerIndex(const std::string& name) const {
    // With duplicate names the first position wins.
    auto it = std::find(layers_.begin(), layers_.end(), name);
    return it == layers_.end() ? -1 : static_cast<int>(it - layers_.begin());
}

const std::string& ProjectSettings::layerName(int index) const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return index >= 0 && static_cast<size_t>(index) < layers_.size() ? layers_[static_cast<size_t>(index)] : none;
}

bool ProjectSettings::hasTag(const std::string& tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

// Writes both halves to keep the matrix symmetric. Both indices must be 0 to 31; loadString
// rejects the -1 of an unknown name before calling.
void ProjectSettings::setLayersCollide(int a, int b, bool collide) {
    ignore_[static_cast<size_t>(a)][static_cast<size_t>(b)] = !collide;
    ignore_[static_cast<size_t>(b)][static_cast<size_t>(a)] = !collide;
}

uint32_t ProjectSettings::layerMask(const std::vector<std::string>& names) const {
    uint32_t m = 0;
    for (auto& n : names) {
        int i = layerIndex(n);
        // Unknown names add no bit. With layers Default and balls, asking for balls gives 1 << 1 =
        // 2.
        if (i >= 0) m |= 1u << i;
    }
    return m;
}

}  // namespace cc
