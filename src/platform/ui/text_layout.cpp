/*
 * Turns UTF-8 text into pixel boxes for its visible glyphs, and separately renders one glyph's
 * coverage. layoutText decodes the text, feeds it paragraph by paragraph to a LineBreaker, then
 * takes the finished lines and aligns them in the box. Alignment comes last because it needs each
 * line's width and the height of all lines. Until then glyph positions count from the start of
 * their own line.
 */
#include "platform/ui/text_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/ui/font_library.h"
#include "platform/core/utf8.h"

namespace cc {
namespace {

struct PlacedGlyph {
    char32_t codepoint;
    float pen;  // pen position on its line
    GlyphMetrics metrics;
};

struct Line {
    std::vector<PlacedGlyph> glyphs;
    // Up to the end of the last word; spaces after it are left out, so they do not shift centred
    // or right-aligned lines.
    float width = 0;
};

// U+00A0 counts as an ordinary space here, so a line can break at it.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0'; }

// Fills lines greedily, one run of spaces or of other characters at a time. pen_ and prev_
// describe the last entry of lines_, so startLine has to run before any addRun.
class LineBreaker {
public:
    LineBreaker(FontLibrary& fonts, _TTF_Font* font, float maxWidth) : fonts_(fonts), font_(font), maxWidth_(maxWidth) {}

    // Opening the line before looking at the text gives an empty paragraph a line too: "a", a
    // blank line and "b" make three.
    void addParagraph(const std::u32string& text) {
        startLine();
        size_t i = 0;
        while (i < text.size()) {
            size_t end = i;
            if (isSpace(text[i])) {
                while (end < text.size() && isSpace(text[end])) ++end;
            } else {
                while (end < text.size() && !isSpace(text[end])) ++end;
            }
            addRun(text.substr(i, end - i), isSpace(text[i]));
            i = end;
        }
    }

    // Moves the lines out, so it is called once, after the last paragraph.
    std::vector<Line> take() { return std::move(lines_); }

private:
    float advanceOf(char32_t prev, char32_t c, GlyphMetrics& m) {
        m = fonts_.glyph(font_, c);
        // A character the font lacks is measured as U+FFFD; rasteriseGlyph makes the same swap, so
        // box and bitmap belong to the same shape.
        if (!m.provided) m = fonts_.glyph(font_, U'\uFFFD');
        // prev is 0 at the start of a line, where there is nothing to kern against.
        return static_cast<float>(m.advance + (prev ? fonts_.kerning(font_, prev, c) : 0));
    }

    void startLine() {
        lines_.emplace_back();
        pen_ = 0;
        prev_ = 0;
    }

    void addRun(const std::u32string& run, bool spaces) {
        // Measure the word first: if it does not fit on a started line, it moves down whole.
        float width = 0;
        // Measuring works on a copy, since prev_ must still name the last placed character when
        // the second loop runs.
        char32_t prev = prev_;
        for (char32_t c : run) {
            GlyphMetrics m;
            width += advanceOf(prev, c, m);
            prev = c;
        }
        bool wrapping = maxWidth_ > 0;
        // With a limit of 100 and the pen at 70, a word 40 wide moves down. A word already at the
        // line's start stays, as a new line would give it no more room.
        if (wrapping && !spaces && pen_ > 0 && pen_ + width > maxWidth_) {
            // Spaces before the break stay on the old line and do not count to its width.
            trimTrailingSpace();
            startLine();
        }
        for (char32_t c : run) {
            GlyphMetrics m;
            float adv = advanceOf(prev_, c, m);
            // Reached by words wider than a whole line, which break between letters. The pen_ test
            // keeps a letter wider than the box from opening one empty line after another.
            if (wrapping && !spaces && pen_ > 0 && pen_ + adv > maxWidth_) {
                startLine();
                // The kerning was against a letter now on the line above, so the advance is taken
                // again without it.
                adv = advanceOf(0, c, m);
            }
            // adv less the plain advance is the kerning: with the pen at 50, advance 10 and
            // kerning -1, the glyph sits at 49 and the next pen is 59.
            lines_.back().glyphs.push_back({c, pen_ + (adv - m.advance), m});
            pen_ += adv;
            prev_ = c;
            lines_.back().width = spaces ? lines_.back().width : pen_;
        }
    }

    void trimTrailingSpace() {
        Line& l = lines_.back();
        while (!l.glyphs.empty() && isSpace(l.glyphs.back().codepoint)) l.glyphs.pop_back();
    }

    FontLibrary& fonts_;
    _TTF_Font* font_;
    float maxWidth_;
    std::vector<Line> lines_;
    float pen_ = 0;
    char32_t prev_ = 0;
};

// Offset of a line from the box's left edge. It goes negative for a line wider than the box: 140
// centred in 100 starts at -20 and sticks out equally on both sides.
float alignX(TextAlignment a, float boxWidth, float lineWidth) {
    switch (a) {
        case TextAlignment::UpperCenter: case TextAlignment::MiddleCenter: case TextAlignment::LowerCenter:
            return (boxWidth - lineWidth) * 0.5f;
        case TextAlignment::UpperRight: case TextAlignment::MiddleRight: case TextAlignment::LowerRight:
            return boxWidth - lineWidth;
        default:
            return 0;
    }
}

float alignY(TextAlignment a, float boxHeight, float textHeight) {
    switch (a) {
        case TextAlignment::MiddleLeft: case TextAlignment::MiddleCenter: case TextAlignment::MiddleRight:
            return (boxHeight - textHeight) * 0.5f;
        case TextAlignment::LowerLeft: case TextAlignment::LowerCenter: case TextAlignment::LowerRight:
            return boxHeight - textHeight;
        default:
            return 0;
    }
}

}  // namespace

std::optional<TextAlignment> parseTextAlignment(const std::string& name) {
    static const std::unordered_map<std::string, TextAlignment> names = {
        {"UpperLeft", TextAlignment::UpperLeft},     {"UpperCenter", TextAlignment::UpperCenter},
        {"UpperRight", TextAlignment::UpperRight},   {"MiddleLeft", TextAlignment::MiddleLeft},
        {"MiddleCenter", TextAlignment::MiddleCenter}, {"MiddleRight", TextAlignment::MiddleRight},
        {"LowerLeft", TextAlignment::LowerLeft},     {"LowerCenter", TextAlignment::LowerCenter},
        {"LowerRight", TextAlignment::LowerRight},
    };
    auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

TextLayout layoutText(FontLibrary& fonts, const std::string& utf8, const TextStyle& style, float boxWidth,
                      float boxHeight) {
    TextLayout layout;
    // Size and path are stored as resolved, because addText looks glyphs up in the atlas by these
    // two values.
    layout.pixelSize = std::max(1, style.pixelSize);
    layout.fontPath = style.fontPath.empty() ? FontLibrary::defaultFontPath() : style.fontPath;
    _TTF_Font* font = fonts.font(layout.fontPath, layout.pixelSize);
    // Empty text has no lines and no height, whereas a lone newline makes two lines.
    if (!font || utf8.empty()) return layout;

    const std::u32string text = decodeUtf8(utf8);
    LineBreaker breaker(fonts, font, style.wrap ? boxWidth : 0.0f);
    size_t start = 0;
    while (true) {
        size_t nl = text.find(U'\n', start);
        std::u32string paragraph = text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        // Drops the carriage return of a CR LF line end.
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
        breaker.addParagraph(paragraph);
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    std::vector<Line> lines = breaker.take();

    const FontMetrics fm = fonts.metrics(font);
    const float lineStep = fm.lineSkip * style.lineSpacing;
    const float fontHeight = static_cast<float>(fm.ascent + fm.descent);
    layout.lineCount = static_cast<int>(lines.size());
    // The last line adds the font's height, not a full step: three lines with step 20 and height
    // 18 make 58.
    layout.textHeight = lines.empty() ? 0 : lineStep * (lines.size() - 1) + fontHeight;
    for (const Line& l : lines) layout.textWidth = std::max(layout.textWidth, l.width);

    const float top = alignY(style.alignment, boxHeight, layout.textHeight);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        const float left = alignX(style.alignment, boxWidth, l.width);
        const float baseline = top + li * lineStep + fm.ascent;
        for (const PlacedGlyph& g : l.glyphs) {
            const GlyphMetrics& m = g.metrics;
            // Spaces and glyphs without ink have done their part by moving the pen; they get no
            // box.
            if (isSpace(g.codepoint) || m.maxX <= m.minX || m.maxY <= m.minY) continue;
            GlyphBox box;
            box.codepoint = g.codepoint;
            // Rounding the line's origin rather than each glyph keeps the spacing within the line
            // unchanged when centring lands on half a pixel.
            box.x = std::round(left) + g.pen + m.minX;
            // maxY is measured up from the baseline, boxes down from the top: baseline 30, maxY 12
            // and minY -3 give a box from 18 to 33.
            box.y = std::round(baseline) - m.maxY;
            box.width = static_cast<float>(m.maxX - m.minX);
            box.height = static_cast<float>(m.maxY - m.minY);
            box.line = static_cast<int>(li);
            layout.glyphs.push_back(box);
        }
    }
    return layout;
}

// Renders in opaque white, so the alpha channel alone carries the coverage. No value means a
// failure; a glyph without ink gives an empty bitmap instead.
std::optional<AlphaBitmap> rasteriseGlyph(FontLibrary& fonts, const std::string& fontPath, int pixelSize,
                                          char32_t codepoint) {
    _TTF_Font* font = fonts.font(fontPath.empty() ? FontLibrary::defaultFontPath() : fontPath, pixelSize);
    if (!font) return std::nullopt;
    if (!TTF_GlyphIsProvided32(font, codepoint)) codepoint = U'\uFFFD';
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return std::nullopt;
    // In this format alpha is the top byte of each 32-bit pixel, which alphaAt relies on.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return std::nullopt;

    // Crop to the ink so the bitmap matches the glyph's box from the metrics.
    int minX = surface->w, minY = surface->h, maxX = -1, maxY = -1;
    SDL_LockSurface(surface);
    auto alphaAt = [&](int x, int y) {
        // The pitch is in bytes and may include padding, so the row is found before the cast to
        // pixels.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        return static_cast<uint8_t>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
    };
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (alphaAt(x, y)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    AlphaBitmap bitmap;
    // maxX is still -1 if no pixel had ink.
    if (maxX >= minX) {
        bitmap.width = maxX - minX + 1;
        bitmap.height = maxY - minY + 1;
        bitmap.alpha.resize(static_cast<size_t>(bitmap.width) * bitmap.height);
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x) bitmap.alpha[y * bitmap.width + x] = alphaAt(minX + x, minY + y);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return bitmap;
}

}  // namespace cc
