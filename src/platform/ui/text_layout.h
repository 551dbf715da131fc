#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cc {

class FontLibrary;

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Parses "UpperLeft", "MiddleCenter", ... ; unknown names give nothing.
std::optional<TextAlignment> parseTextAlignment(const std::string& name);

struct TextStyle {
    std::string fontPath;  // empty: the game font
    int pixelSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;          // break lines at the box width
    float lineSpacing = 1.0f;  // multiple of the font's line skip
};

// One visible glyph: its ink box in pixels, y down, from the top-left of the text box.
struct GlyphBox {
    char32_t codepoint = 0;
    float x = 0, y = 0, width = 0, height = 0;
    int line = 0;
};

struct TextLayout {
    std::vector<GlyphBox> glyphs;
    int lineCount = 0;
    float textWidth = 0;   // widest line
    float textHeight = 0;  // all lines
    int pixelSize = 0;
    std::string fontPath;
};

// Lays out UTF-8 text in a box of the given pixel size: breaks at newlines and, when
// wrapping, at spaces (a word wider than the box is broken between letters), then aligns.
TextLayout layoutText(FontLibrary& fonts, const std::string& utf8, const TextStyle& style, float boxWidth,
                      float boxHeight);

// A glyph's coverage as 8-bit alpha, cropped to its ink; the renderer stretches it into
// the glyph's box.
struct AlphaBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};
std::optional<AlphaBitmap> rasteriseGlyph(FontLibrary& fonts, const std::string& fontPath, int pixelSize,
                                          char32_t codepoint);

}  // namespace cc
