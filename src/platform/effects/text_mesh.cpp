#include "platform/effects/text_mesh.h"

#include <algorithm>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/effects/effects_system.h"
#include "platform/ui/font_library.h"

namespace cc {

CC_REGISTER_COMPONENT(TextMesh) {
    t.field("text", &TextMesh::text);
    t.field("characterSize", &TextMesh::characterSize);
    t.field("fontSize", &TextMesh::fontSize);
    t.field("color", &TextMesh::color);
    t.field("anchor", &TextMesh::anchor);
    t.field("alignment", &TextMesh::alignment);
    t.field("lineSpacing", &TextMesh::lineSpacing);
    t.op("SetText", &TextMesh::setText);
}

void TextMesh::onActiveChanged(bool active) {
    auto* fx = engine().system<EffectsSystem>();
    if (!fx) return;
    if (active)
        fx->addTextMesh(this);
    else
        fx->removeTextMesh(this);
}

void TextMesh::onDetach() {
    if (auto* fx = engine().system<EffectsSystem>()) fx->removeTextMesh(this);
}

float TextMesh::unitsPerPixel() const {
    // A font size of 10 at character size 1 makes text one unit high per line of ascent+descent.
    return characterSize * (fontSize / 10.0f) / kRasterPixels;
}

const std::vector<TextMeshGlyph>& TextMesh::glyphs(FontLibrary& fonts) {
    const std::string key = text + '\x1f' + std::to_string(characterSize) + '\x1f' + std::to_string(fontSize) + '\x1f' +
                            anchor + '\x1f' + alignment + '\x1f' + std::to_string(lineSpacing);
    if (key == cachedKey_) return glyphs_;
    cachedKey_ = key;
    glyphs_.clear();

    TextStyle style;
    style.pixelSize = kRasterPixels;
    style.wrap = false;
    style.lineSpacing = lineSpacing;
    style.alignment = alignment == "left"    ? TextAlignment::UpperLeft
                      : alignment == "right" ? TextAlignment::UpperRight
                                             : TextAlignment::UpperCenter;
    // Lay out unbounded first to learn the block's size, then align the lines inside it.
    TextLayout probe = layoutText(fonts, text, style, 0.0f, 0.0f);
    TextLayout l = layoutText(fonts, text, style, probe.textWidth, probe.textHeight);
    const float w = l.textWidth, h = l.textHeight;

    // Anchor: the point of the block that sits at the local origin.
    const TextAlignment a = parseTextAlignment(anchor).value_or(TextAlignment::MiddleCenter);
    const int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    const float originX = w * 0.5f * col;  // 0, w/2, w
    const float originY = h * 0.5f * row;  // from the top, pixels growing down
    const float s = unitsPerPixel();
    for (const GlyphBox& g : l.glyphs) {
        TextMeshGlyph m;
        m.codepoint = g.codepoint;
        m.min = {(g.x - originX) * s, (originY - (g.y + g.height)) * s};
        m.max = {(g.x + g.width - originX) * s, (originY - g.y) * s};
        glyphs_.push_back(m);
    }
    return glyphs_;
}

}  // namespace cc
