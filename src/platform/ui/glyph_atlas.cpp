/*
 * Packs rasterised glyphs left to right into shelves of one square alpha buffer. glyph() answers
 * from its maps when it can; otherwise it rasterises, asks place() for room, copies the pixels in
 * and raises the version. When no room is left it clears the atlas and tries once more, so a
 * returned pointer must not be kept across later calls.
 */
#include "platform/ui/glyph_atlas.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/ui/font_library.h"
#include "platform/ui/text_layout.h"

namespace cc {
namespace {
constexpr int kPadding = 1;  // keeps bilinear sampling from bleeding between glyphs
}

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int size)
    : fonts_(fonts), size_(std::max(64, size)), pixels_(static_cast<size_t>(size_) * size_, 0) {}

// empty_ is kept, since its entries do not depend on what the atlas holds.
void GlyphAtlas::clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
    ++version_;
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w + kPadding > size_ || h + kPadding > size_) return false;
    // At size 64 with shelfX_ at 50, a glyph 14 wide needs 65 pixels, so it opens a new shelf.
    if (shelfX_ + w + kPadding > size_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // The shelf may already have moved down here; glyph() clears the atlas after a failure.
    if (shelfY_ + h + kPadding > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
}

const AtlasGlyph* GlyphAtlas::glyph(const std::string& fontPath, int pixelSize, char32_t codepoint) {
    auto key = std::make_tuple(fontPath.empty() ? FontLibrary::defaultFontPath() : fontPath, pixelSize, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (empty_.count(key)) return nullptr;
    auto bitmap = rasteriseGlyph(fonts_, std::get<0>(key), pixelSize, codepoint);
    if (!bitmap || bitmap->width == 0) {
        empty_[key] = true;
        return nullptr;
    }
    int x = 0, y = 0;
    if (!place(bitmap->width, bitmap->height, x, y)) {
        clear();
        // This try runs on an empty atlas, so failing again means the glyph alone is too big.
        if (!place(bitmap->width, bitmap->height, x, y)) {
            spdlog::warn("Text: glyph U+{:04X} at {} px is larger than the glyph atlas", static_cast<uint32_t>(codepoint),
                         pixelSize);
            empty_[key] = true;
            return nullptr;
        }
    }
    for (int row = 0; row < bitmap->height; ++row)
        std::copy_n(bitmap->alpha.begin() + static_cast<size_t>(row) * bitmap->width, bitmap->width,
                    pixels_.begin() + static_cast<size_t>(y + row) * size_ + x);
    ++version_;
    return &(glyphs_[key] = AtlasGlyph{x, y, bitmap->width, bitmap->height});
}

}  // namespace cc
