#pragma once
// Glyphs of one font, rendered by SDL2_ttf into a shared atlas picture, and text layout on top.
// Needs no GL: headless runs measure text with it; the renderer uploads the atlas when drawn.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/picture.h"
#include "platform/render/render_types.h"

typedef struct _TTF_Font TTF_Font;

namespace cc {

class RenderServer;

enum class GlyphAlignX { Left, Center, Right };
enum class GlyphAlignY { Top, Middle, Bottom };

struct GlyphRunOptions {
    int pixelSize = 24;
    float maxWidth = 0.0f;  // wrap at spaces past this width; 0: no wrapping
    float lineSpacing = 1.0f;
    GlyphAlignX alignX = GlyphAlignX::Left;
};

// Quads relative to the block's top-left corner, y growing upwards (so lines go negative).
struct GlyphRun {
    std::vector<GlyphQuad> quads;
    glm::vec2 size{0.0f};
    int lines = 0;
};

class GlyphCache {
public:
    explicit GlyphCache(std::string fontPath);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    bool valid();
    GlyphRun layoutRun(std::string_view utf8, const GlyphRunOptions& options);
    float lineHeight(int pixelSize);

    // Places a layout in a rectangle (bottom-left origin pixels) and adds its quads to a UI list.
    void appendText(std::vector<UiQuad>& out, const GlyphRun& layout, const glm::vec2& rectMin,
                    const glm::vec2& rectMax, GlyphAlignX alignX, GlyphAlignY alignY, const glm::vec4& color,
                    TextureId atlas) const;

    const Picture& atlas() const { return atlas_; }
    // Uploads the atlas if glyphs were added since the last call; the id stays the same.
    TextureId atlasTexture(RenderServer& server);
    // Texture coordinates of an opaque white spot, for plain rectangles batched with text.
    glm::vec2 whiteUv() const;

private:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // atlas pixels, rows top down
        int offsetX = 0, offsetY = 0;             // from pen position and line top
        int advance = 0;
    };
    TTF_Font* font(int pixelSize);
    const Glyph* glyph(char32_t codepoint, int pixelSize);
    bool place(int width, int height, int& x, int& y);
    void growAtlas();

    std::string path_;
    bool failed_ = false;
    bool ttfStarted_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<int, char32_t>, Glyph> glyphs_;
    Picture atlas_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool dirty_ = true;
    TextureId texture_ = 0;
    RenderServer* uploadedTo_ = nullptr;
};

}  // namespace cc
