/*
 * Renders the characters of one font file with SDL_ttf, packs them into a single RGBA atlas and
 * lays out text as quads that sample it. glyph() renders each code point once per size, place()
 * finds it room, and growAtlas() doubles the atlas when there is none. layoutRun() gives quads
 * relative to the run's top left, appendText() moves them into a rectangle, and atlasTexture()
 * uploads the atlas after changes. A run's texture coordinates hold for the atlas size at layout
 * time, so it must be laid out again once the atlas has grown.
 */
#include "platform/render/glyph_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "platform/core/utf8.h"
#include "platform/render/render_server.h"

namespace cc {

namespace {
// An empty pixel after each glyph, right and below, so that filtered sampling at its edge does not
// pick up a neighbour.
constexpr int kPadding = 1;
constexpr int kMaxAtlas = 4096;
}  // namespace

GlyphCache::GlyphCache(std::string fontPath) : path_(std::move(fontPath)), atlas_(1024, 1024, 4) {
    // A white block at the corner serves plain rectangles.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) std::fill(atlas_.at(x, y), atlas_.at(x, y) + 4, 255);
    // The first shelf begins beside the white block and is at least as high as it, so neither this
    // shelf nor the next can overwrite it.
    shelfX_ = 4 + kPadding;
    shelfHeight_ = 4;
}

GlyphCache::~GlyphCache() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit().
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    // TTF_Init counts its callers; this gives back only our own start.
    if (ttfStarted_) TTF_Quit();
}

bool GlyphCache::valid() {
    // A real open at one size, kept in the cache; the first call reads the font file.
    return font(24) != nullptr;
}

TTF_Font* GlyphCache::font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    // Checked after the lookup: one failed start or open stops further sizes from being tried, but
    // fonts already open are still served. The error is thus logged once.
    if (failed_) return nullptr;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            spdlog::error("Text: font engine start failed: {}", TTF_GetError());
            failed_ = true;
            return nullptr;
        }
        ttfStarted_ = true;
    }
    TTF_Font* f = TTF_OpenFont(path_.c_str(), pixelSize);
    if (!f) {
        spdlog::error("Text: cannot open font {}: {}", path_, TTF_GetError());
        failed_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_.emplace(pixelSize, f);
    return f;
}

float GlyphCache::lineHeight(int pixelSize) {
    TTF_Font* f = font(pixelSize);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(pixelSize);
}

// Fills shelves from left to right, each as high as its tallest glyph. In an atlas 1024 wide with
// shelfX_ at 1010, a glyph 20 wide needs 1031, so it opens a new shelf at x 0. On false, x and y
// are untouched, though the current shelf may already have been closed.
bool GlyphCache::place(int width, int height, int& x, int& y) {
    if (width + kPadding > atlas_.width || height + kPadding > atlas_.height) return false;
    if (shelfX_ + width + kPadding > atlas_.width) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > atlas_.height) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

void GlyphCache::growAtlas() {
    // Doubling keeps every placed glyph where it was; only texture coordinates rescale.
    Picture bigger(atlas_.width * 2, atlas_.height * 2, 4);
    for (int y = 0; y < atlas_.height; ++y)
        std::copy(atlas_.at(0, y), atlas_.at(0, y) + atlas_.width * 4, bigger.at(0, y));
    // New shelves start below the old area.
    shelfX_ = 0;
    shelfHeight_ = 0;
    // After growing from 1024, shelves start at y 1025 and use the full 2048 width; the space to
    // the right of the old rows stays empty.
    shelfY_ = atlas_.height + kPadding;
    atlas_ = std::move(bigger);
    dirty_ = true;
}

// Null only when the font cannot be opened. A glyph that fails to render or finds no room is still
// cached, so it keeps its advance and is not tried again.
const GlyphCache::Glyph* GlyphCache::glyph(char32_t codepoint, int pixelSize) {
    const auto key = std::make_pair(pixelSize, codepoint);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    // The key keeps the code point asked for, so a character the font lacks gets an entry of its
    // own holding the question mark's image.
    if (!TTF_GlyphIsProvided32(f, codepoint)) codepoint = U'?';
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    if (TTF_GlyphMetrics32(f, codepoint, &minx, &maxx, &miny, &maxy, &g.advance) != 0) g.advance = pixelSize / 2;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(f, codepoint, SDL_Color{255, 255, 255, 255});
    if (rendered) {
        // RGBA32 means the bytes lie in the order R, G, B, A on any machine, so byte 3 of a pixel
        // is its alpha.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (s) {
            SDL_LockSurface(s);
            // Keep only the inked part of the line-high bitmap.
            int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
            for (int y = 0; y < s->h; ++y) {
                // Rows are stepped by pitch, as SDL may pad them beyond four bytes per pixel.
                const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
                for (int x = 0; x < s->w; ++x) {
                    if (row[x * 4 + 3]) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
                }
            }
            // Without ink, as for a space, x1 and y1 are still -1: the test fails and the glyph
            // takes no room in the atlas.
            if (x1 >= x0 && y1 >= y0) {
                const int w = x1 - x0 + 1, h = y1 - y0 + 1;
                int ax = 0, ay = 0;
                // Each failed try doubles the atlas, 1024 to 2048 to 4096; at 4096 the glyph is
                // given up, with ax at -1 as the mark.
                while (!place(w, h, ax, ay)) {
                    if (atlas_.width >= kMaxAtlas) {
                        spdlog::warn("Text: glyph atlas is full; glyph {} left out", static_cast<unsigned>(codepoint));
                        ax = -1;
                        break;
                    }
                    growAtlas();
                }
                if (ax >= 0) {
                    for (int y = 0; y < h; ++y) {
                        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + (y0 + y) * s->pitch;
                        for (int x = 0; x < w; ++x) {
                            std::uint8_t* d = atlas_.at(ax + x, ay + y);
                            // White even where alpha is 0, so that the quad's colour alone tints
                            // the text and soft edges get no dark fringe.
                            d[0] = d[1] = d[2] = 255;
                            d[3] = row[(x0 + x) * 4 + 3];
                        }
                    }
                    g.x = ax;
                    g.y = ay;
                    g.width = w;
                    g.height = h;
                    g.offsetX = x0;
                    g.offsetY = y0;
                    dirty_ = true;
                }
            }
            SDL_UnlockSurface(s);
            SDL_FreeSurface(s);
        }
    }
    return &glyphs_.emplace(key, g).first->second;
}

// Lays text out with y growing upwards: the first line's top is at 0 and later lines lie below it
// at negative y. Empty text still counts as one line of full font height, and a trailing newline
// adds an empty line. Without a font the run comes back empty.
GlyphRun GlyphCache::layoutRun(std::string_view utf8, const GlyphRunOptions& options) {
    GlyphRun layout;
    TTF_Font* f = font(options.pixelSize);
    if (!f) return layout;
    const std::u32string text = decodeUtf8(utf8);
    const float lineStep = TTF_FontLineSkip(f) * options.lineSpacing;
    const float fontHeight = static_cast<float>(TTF_FontHeight(f));
    // Cache every glyph first: a growing atlas would change the scale of earlier coordinates.
    for (char32_t c : text)
        if (c != U'\n') glyph(c, options.pixelSize);

    auto advanceOf = [&](char32_t c) {
        const Glyph* g = glyph(c, options.pixelSize);
        return g ? static_cast<float>(g->advance) : 0.0f;
    };
    // Break into lines: explicit newlines, then at spaces past the wrap width.
    std::vector<std::pair<size_t, size_t>> lines;
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        size_t end = lineStart;
        float width = 0.0f;
        size_t lastSpace = std::string::npos;
        while (end < text.size() && text[end] != U'\n') {
            const float w = advanceOf(text[end]);
            // With advances of 10 and a maxWidth of 35, "aa bb" reaches 30 after the space; the
            // first b would make 40, so the line ends at the space and the next starts at that b.
            // A word with no space before it on its line runs past the limit.
            if (options.maxWidth > 0.0f && width + w > options.maxWidth && lastSpace != std::string::npos) {
                end = lastSpace;
                break;
            }
            if (text[end] == U' ') lastSpace = end;
            width += w;
            ++end;
        }
        lines.emplace_back(lineStart, end);
        if (end >= text.size()) break;
        lineStart = end + 1;  // skip the newline or the space we broke at
    }

    std::vector<float> widths;
    for (auto [a, b] : lines) {
        float w = 0.0f;
        for (size_t i = a; i < b; ++i) w += advanceOf(text[i]);
        widths.push_back(w);
        layout.size.x = std::max(layout.size.x, w);
    }
    const float aw = static_cast<float>(atlas_.width), ah = static_cast<float>(atlas_.height);
    for (size_t l = 0; l < lines.size(); ++l) {
        float pen = 0.0f;
        // Lines are aligned within the widest line, not within maxWidth: for widths 100 and 60,
        // the second starts at 20 when centred and at 40 when right-aligned.
        if (options.alignX == GlyphAlignX::Center) pen = (layout.size.x - widths[l]) * 0.5f;
        if (options.alignX == GlyphAlignX::Right) pen = layout.size.x - widths[l];
        const float top = -static_cast<float>(l) * lineStep;
        char32_t previous = 0;
        for (size_t i = lines[l].first; i < lines[l].second; ++i) {
            const char32_t c = text[i];
            if (previous) pen += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, previous, c));
            previous = c;
            const Glyph* g = glyph(c, options.pixelSize);
            if (!g) continue;
            if (g->width > 0) {
                GlyphQuad q;
                // Advances and kerning are whole pixels, so only centring gives pen a fraction;
                // rounding puts the glyph back on the pixel grid. The offsets restore the margins
                // cut from the bitmap: offsetY 5 and height 10 span top - 15 to top - 5.
                q.min = {std::round(pen) + g->offsetX, top - g->offsetY - g->height};
                q.max = {q.min.x + g->width, top - g->offsetY};
                // The atlas goes to GL bottom row first, so v counts from the picture's bottom.
                q.uvMin = {g->x / aw, 1.0f - (g->y + g->height) / ah};
                q.uvMax = {(g->x + g->width) / aw, 1.0f - g->y / ah};
                layout.quads.push_back(q);
            }
            pen += static_cast<float>(g->advance);
        }
    }
    layout.lines = static_cast<int>(lines.size());
    // The last line counts its font height, not the line step: three lines with step 20 and height
    // 18 are 58 high.
    layout.size.y = lines.empty() ? 0.0f : (lines.size() - 1) * lineStep + fontHeight;
    return layout;
}

void GlyphCache::appendText(std::vector<UiQuad>& out, const GlyphRun& layout, const glm::vec2& rectMin,
                            const glm::vec2& rectMax, GlyphAlignX alignX, GlyphAlignY alignY, const glm::vec4& color,
                            TextureId atlas) const {
    glm::vec2 origin;
    origin.x = alignX == GlyphAlignX::Left     ? rectMin.x
               : alignX == GlyphAlignX::Center ? (rectMin.x + rectMax.x - layout.size.x) * 0.5f
                                               : rectMax.x - layout.size.x;
    // The origin is the run's top edge. For a rectangle from 0 to 100 and a run 40 high, Middle
    // gives 70, so the text spans 30 to 70. A run larger than the rectangle sticks out; nothing is
    // clipped here.
    origin.y = alignY == GlyphAlignY::Top      ? rectMax.y
               : alignY == GlyphAlignY::Middle ? (rectMin.y + rectMax.y + layout.size.y) * 0.5f
                                               : rectMin.y + layout.size.y;
    origin = glm::round(origin);
    for (const GlyphQuad& q : layout.quads) {
        UiQuad u;
        u.rect = q;
        u.rect.min += origin;
        u.rect.max += origin;
        u.texture = atlas;
        u.color = color;
        out.push_back(u);
    }
}

TextureId GlyphCache::atlasTexture(RenderServer& server) {
    // A texture id means something only to the server that made it, so another server gets the
    // whole atlas as a new texture.
    if (uploadedTo_ != &server) {
        texture_ = 0;
        uploadedTo_ = &server;
    }
    if (!texture_) {
        texture_ = server.createTexture(atlas_, true, false);
        dirty_ = false;
    } else if (dirty_) {
        // After growAtlas() the picture passed here is larger than the one the texture was made
        // from. Glyphs added after this call reach the texture at the next one.
        server.updateTexture(texture_, atlas_);
        dirty_ = false;
    }
    return texture_;
}

glm::vec2 GlyphCache::whiteUv() const {
    // The middle of the 4 by 4 white block, with v counted from the bottom. It shifts when the
    // atlas grows, so it must not be kept across a layout.
    return {2.0f / atlas_.width, 1.0f - 2.0f / atlas_.height};
}

}  // namespace cc
