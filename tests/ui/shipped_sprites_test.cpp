// The sprites the shipped scenes name are drawn at build time (tools/ui_sprites.cpp), and every
// bonus button carries its icon.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/picture.h"
#include "support/harness.h"

namespace cc::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json readJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// Walks the whole tree and goes on into an object's values even after it matched, so nested images
// are found too. The set folds repeated names into one, and an Image without a "sprite" key adds
// nothing.
void collectSprites(const json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        if (node.value("type", "") == "Image" && node.contains("sprite")) out.insert(node["sprite"].get<std::string>());
        for (const auto& [key, value] : node.items()) collectSprites(value, out);
    } else if (node.is_array()) {
        for (const auto& value : node) collectSprites(value, out);
    }
}

// Looks at direct children only. The result points into `node`, so the parsed document has to
// outlive it.
const json* childNamed(const json& node, const std::string& name) {
    if (!node.contains("children")) return nullptr;
    for (const json& c : node["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// Depth first, a node before its contents, and the first match wins. The json type keeps object
// keys sorted, so siblings under different keys are visited alphabetically, not in file order.
// Null means no object carries the name.
const json* findNamed(const json& node, const std::string& name) {
    if (node.is_object() && node.value("name", "") == name) return &node;
    if (node.is_object() || node.is_array())
        for (const auto& [key, value] : node.items())
            if (const json* found = findNamed(value, name)) return found;
    return nullptr;
}

TEST(ShippedSprites, EverySpriteTheScenesNameIsDrawnAtBuildTimeAndReads) {
    std::set<std::string> names;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : fs::directory_iterator(fs::path(gameAssets()) / folder))
            if (entry.path().extension() == ".json") collectSprites(readJson(entry.path()), names);
    // Also keeps the loop below from passing with nothing to check, should the scan find no names.
    ASSERT_GE(names.size(), 11u);  // the bonus icons (fast fire's is the lightning) and the counters
    for (const std::string& name : names) {
        const fs::path drawn = fs::path(CC_GENERATED_DIR) / "sprites" / (name + ".png");
        ASSERT_TRUE(fs::exists(drawn)) << name;
        Picture picture;
        ASSERT_TRUE(loadPictureFile(drawn.string(), picture)) << name;
        // Only the width is compared; the height is left open.
        EXPECT_EQ(picture.width, 128) << name;
    }
}

TEST(ShippedSprites, EveryBonusButtonShowsItsOwnIconAndItsCountOnABadge) {
    const json rig = readJson(fs::path(gameAssets()) / "templates" / "standard_level.json");
    const json* panel = findNamed(rig, "BonusButtons");
    ASSERT_NE(panel, nullptr);
    const json* buttons = childNamed(*panel, "Panel");
    ASSERT_NE(buttons, nullptr);
    std::set<std::string> icons;
    // Walks every child of the panel, so anything added there must have an "Icon" and a "Count"
    // child as well.
    for (const json& button : (*buttons)["children"]) {
        const json* icon = childNamed(button, "Icon");
        ASSERT_NE(icon, nullptr) << button["name"];
        std::set<std::string> sprite;
        collectSprites(*icon, sprite);
        // The search covers Icon and everything below it, and exactly one distinct sprite name may
        // turn up.
        ASSERT_EQ(sprite.size(), 1u) << button["name"];
        icons.insert(*sprite.begin());
        // The count sits on a round badge: an image under its text.
        const json* count = childNamed(button, "Count");
        ASSERT_NE(count, nullptr) << button["name"];
        // The positions matter: the Image must be component 1 and the Text component 2, so
        // inserting a component before them breaks these checks.
        EXPECT_EQ((*count)["components"][1]["type"], "Image") << button["name"];
        EXPECT_EQ((*count)["components"][2]["type"], "Text") << button["name"];
    }
    // Two buttons sharing a sprite would collapse into one entry: seven buttons with one pair
    // alike give 6.
    EXPECT_EQ(icons.size(), 7u);  // bomb, one colour, smash all, fast fire, laser, freeze, walker: each its own
}

}  // namespace
}  // namespace cc::test
