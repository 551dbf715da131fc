#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/ui/text_layout.h"

namespace cc {

class FontLibrary;

// One glyph of a 3D text: its box in the object's local XY plane (world units before the
// object's transform; readable from +Z), y up.
struct TextMeshGlyph {
    char32_t codepoint = 0;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

// Text floating in the world (a number at a box, a counter above a bird). The renderer
// draws its glyphs; layout works headless.
class TextMesh : public Component {
public:
    std::string text;
    float characterSize = 1.0f;  // world units per 10 font points
    int fontSize = 20;
    glm::vec4 color{1.0f};
    std::string anchor = "MiddleCenter";  // which point of the text block sits at the origin
    std::string alignment = "center";     // of lines: left, center, right
    float lineSpacing = 1.0f;

    void setText(const std::string& t) { text = t; }

    // Glyph boxes in local units, remade when the text or style changes.
    const std::vector<TextMeshGlyph>& glyphs(FontLibrary& fonts);
    // Pixel size the glyphs are rasterised at, for the renderer's atlas.
    static constexpr int kRasterPixels = 64;
    float unitsPerPixel() const;

    void onActiveChanged(bool active) override;
    void onDetach() override;

private:
    std::vector<TextMeshGlyph> glyphs_;
    std::string cachedKey_;
};

}  // namespace cc
