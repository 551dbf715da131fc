/*
 * Finds the game's font files and hands out SDL2_ttf fonts from a cache owned by the library.
 * Callers get a font by path and size, then pass it back for metrics, glyphs and kerning. Those
 * calls accept a null font and return zeros, so a font that failed to open needs no special
 * handling.
 */
#include "platform/ui/font_library.h"

#include "platform/ui/font_lookup.h"

#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace cc {

FontLibrary::FontLibrary() {
    ready_ = TTF_Init() == 0;
    if (!ready_) spdlog::warn("Text: cannot start SDL2_ttf ({}); texts stay empty", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit, and pointers handed out earlier are dead after this.
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    // TTF_Init counts its callers, so this only closes what this library opened.
    if (ready_) TTF_Quit();
}

std::string FontLibrary::defaultFontPath() {
    // The static keeps the first result for the whole run, so fontconfig is searched only once.
    static const std::string path = findFontFile(kFontFamily, false, CC_FONT_PATH);
    return path;
}
std::string FontLibrary::boldFontPath() {
    static const std::string path = findFontFile(kFontFamily, true, CC_FONT_BOLD_PATH);
    return path;
}

std::string FontLibrary::titleFontPath() {
    static const std::string path = findFontFile(kTitleFamily, true, boldFontPath());
    return path;
}

_TTF_Font* FontLibrary::font(const std::string& path, int pixelSize) {
    if (!ready_) return nullptr;
    // Clamped before the key is built, so sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(path.empty() ? defaultFontPath() : path, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // Remembering failures spares a file access and a warning on every later request.
    if (failed_.count(key)) return nullptr;
    TTF_Font* f = TTF_OpenFont(key.first.c_str(), pixelSize);
    if (!f) {
        spdlog::warn("Text: cannot open font {} at {} px ({})", key.first, pixelSize, TTF_GetError());
        failed_.insert(key);
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = f;
    return f;
}

FontMetrics FontLibrary::metrics(_TTF_Font* font) const {
    FontMetrics m;
    if (!font) return m;
    m.ascent = TTF_FontAscent(font);
    // SDL2_ttf gives the descent as a negative number.
    m.descent = -TTF_FontDescent(font);
    m.lineSkip = TTF_FontLineSkip(font);
    return m;
}

GlyphMetrics FontLibrary::glyph(_TTF_Font* font, char32_t codepoint) const {
    GlyphMetrics g;
    if (!font) return g;
    g.provided = TTF_GlyphIsProvided32(font, codepoint) != 0;
    if (!g.provided) return g;
    if (TTF_GlyphMetrics32(font, codepoint, &g.minX, &g.maxX, &g.minY, &g.maxY, &g.advance) != 0) g.provided = false;
    return g;
}

int FontLibrary::kerning(_TTF_Font* font, char32_t previous, char32_t codepoint) const {
    // A zero previous codepoint means there is no pair to kern.
    if (!font || !previous) return 0;
    return TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint);
}

}  // namespace cc
