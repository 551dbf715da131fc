#pragma once
// Small standard levels on the real rig, for scenario tests.
#include <string>

namespace cc::test {

// The standard rig with `red`, `green` and `blue` boxes standing in rows far
// from the cannon (out of the straight stream's way).
inline std::string rigLevel(int red, int green = 0, int blue = 0) {
    std::string overrides;
    auto group = [&](int index, int count, const char* unit, float x) {
        if (count == 0) return;
        if (!overrides.empty()) overrides += ",";
        overrides += R"({"path": "allBoxes/#)" + std::to_string(index) + R"(", "children": [)";
        for (int i = 0; i < count; ++i) {
            if (i) overrides += ",";
            overrides += R"({"template": ")" + std::string(unit) + R"(", "position": [)" + std::to_string(x + i * 1.1f) +
                         ", 0.5, -26]}";
        }
        overrides += "]}";
    };
    group(0, red, "box_red", 6);
    group(1, green, "box_green", -10);
    group(2, blue, "box_blue", -14);
    return R"({"objects": [{"template": "standard_level", "overrides": [)" + overrides + "]}]}";
}

// The photo rig with `boxes` photo boxes in a row far from the cannon, as rigLevel puts them.
inline std::string photoRigLevel(int boxes) {
    std::string units;
    for (int i = 0; i < boxes; ++i) {
        if (i) units += ",";
        units += R"({"template": "box_photo", "position": [)" + std::to_string(6 + i * 1.1f) + ", 0.5, -26]}";
    }
    return R"({"objects": [{"template": "photo_level", "overrides": [{"path": "allBoxes_PhotoLevel/#0", "children": [)" +
           units + "]}]}]}";
}

}  // namespace cc::test
