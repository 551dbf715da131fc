#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace cc {

class FontLibrary;

// A glyph's place in the atlas, in pixels.
struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;
};

// One 8-bit alpha texture (CPU side) holding every glyph drawn so far, packed in shelves.
// The renderer uploads it when version() changes and draws text as quads sampling it, so a
// text that changes every frame costs no new texture. When full, it starts over and bumps
// generation(): rects taken earlier are void then (texts look their glyphs up each frame).
class GlyphAtlas {
public:
    explicit GlyphAtlas(FontLibrary& fonts, int size = 1024);

    // Finds or rasterises a glyph; null when it has no ink or cannot be drawn.
    const AtlasGlyph* glyph(const std::string& fontPath, int pixelSize, char32_t codepoint);

    int size() const { return size_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    uint64_t version() const { return version_; }
    uint64_t generation() const { return generation_; }
    size_t glyphCount() const { return glyphs_.size(); }

private:
    bool place(int w, int h, int& x, int& y);
    void clear();

    FontLibrary& fonts_;
    int size_;
    std::vector<uint8_t> pixels_;
    std::map<std::tuple<std::string, int, char32_t>, AtlasGlyph> glyphs_;
    std::map<std::tuple<std::string, int, char32_t>, bool> empty_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    uint64_t version_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace cc
