#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

struct _TTF_Font;

namespace cc {

struct FontMetrics {
    int ascent = 0;    // pixels above the baseline
    int descent = 0;   // pixels below the baseline (positive)
    int lineSkip = 0;  // baseline to baseline
};

struct GlyphMetrics {
    bool provided = false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;  // ink box relative to pen and baseline, y up
    int advance = 0;
};

// Opens TTF fonts once per (file, pixel size) and keeps them; texts that change every frame
// only look glyphs up. Only platform code sees the SDL2_ttf font.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The family the game's texts are laid out in (Latin and Cyrillic).
    static constexpr const char* kFontFamily = "DejaVu Sans";
    // Titles are set in a rounded face beside it (Latin and Cyrillic too).
    static constexpr const char* kTitleFamily = "Comfortaa";
    // Found through fontconfig once, else the font package's own path.
    static std::string defaultFontPath();
    static std::string boldFontPath();
    // The title face in bold; the body's bold where it is not installed.
    static std::string titleFontPath();

    // Null when the file cannot be opened (logged once per file and size).
    _TTF_Font* font(const std::string& path, int pixelSize);
    FontMetrics metrics(_TTF_Font* font) const;
    GlyphMetrics glyph(_TTF_Font* font, char32_t codepoint) const;
    int kerning(_TTF_Font* font, char32_t previous, char32_t codepoint) const;
    size_t openFontCount() const { return fonts_.size(); }

private:
    bool ready_ = false;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    std::set<std::pair<std::string, int>> failed_;
};

}  // namespace cc
