#pragma once
// The project's tag list, layer table and layer collision matrix, read from
// assets/project.json:
//   {"tags": ["ball", ...], "layers": ["Default", ..., "balls"],
//    "ignoreCollisions": [["balls", "balls"]]}
#include <array>
#include <bitset>
#include <string>
#include <vector>

namespace cc {

class ProjectSettings {
public:
    static constexpr int kMaxLayers = 32;

    // Throws SceneError naming the file and JSON path on bad data.
    void loadFile(const std::string& path);
    void loadString(const std::string& json, const std::string& fileName);

    // Layer index by name, or -1.
    int layerIndex(const std::string& name) const;
    const std::string& layerName(int index) const;
    bool hasTag(const std::string& tag) const;
    bool layersCollide(int a, int b) const { return !ignore_[static_cast<size_t>(a)][static_cast<size_t>(b)]; }
    // Bit b set when layer `a` collides with layer b.
    uint32_t collisionMask(int a) const { return ~static_cast<uint32_t>(ignore_[static_cast<size_t>(a)].to_ulong()); }
    void setLayersCollide(int a, int b, bool collide);
    // Bit mask of the named layers, for queries.
    uint32_t layerMask(const std::vector<std::string>& names) const;
    const std::vector<std::string>& tags() const { return tags_; }

private:
    std::vector<std::string> layers_{"Default"};
    std::vector<std::string> tags_{"Untagged"};
    std::array<std::bitset<kMaxLayers>, kMaxLayers> ignore_{};
};

}  // namespace cc
