/*
 * Lays out a Text for a given box and scale, keeping the result with copies of the inputs it was
 * made from.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/ui/font_library.h"

namespace cc {

const TextLayout& Text::layout(FontLibrary& fonts, glm::vec2 boxPixels, float pixelsPerUnit) {
    // 14 units at 1.5 pixels a unit give 21. The minimum of 1 never equals the initial -1, so the
    // first call does a full layout.
    const int pixels = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
    // A new field that affects layout belongs both in this test and in the copies below.
    if (pixels == cachedPixels_ && boxPixels == cachedBox_ && text == cachedText_ && alignment == cachedAlignment_ &&
        wrap == cachedWrap_ && bold == cachedBold_ && title == cachedTitle_ && lineSpacing == cachedSpacing_)
        return cached_;
    TextStyle style;
    style.fontPath = title  ? FontLibrary::titleFontPath()
                     : bold ? FontLibrary::boldFontPath()
                            : FontLibrary::defaultFontPath();
    style.pixelSize = pixels;
    style.alignment = parseTextAlignment(alignment).value_or(TextAlignment::UpperLeft);
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    cached_ = layoutText(fonts, text, style, boxPixels.x, boxPixels.y);
    cachedPixels_ = pixels;
    cachedBox_ = boxPixels;
    cachedText_ = text;
    cachedAlignment_ = alignment;
    cachedWrap_ = wrap;
    cachedBold_ = bold;
    cachedTitle_ = title;
    cachedSpacing_ = lineSpacing;
    return cached_;
}

}  // namespace cc
