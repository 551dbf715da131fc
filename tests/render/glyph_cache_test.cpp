/*
 * Checks the numbers that text layout returns, without drawing anything. Each test builds its own
 * cache from a font path, lays out strings and reads the line count, block size and quads of the
 * resulting run. No cache is shared, so atlas growth in one test cannot change another.
 */
#include <gtest/gtest.h>

#include "platform/render/glyph_cache.h"

namespace cc::test {
namespace {

TEST(GlyphCacheLayout, MeasuresWrapsAndAligns) {
    GlyphCache glyphs(CC_FONT_PATH);
    ASSERT_TRUE(glyphs.valid());
    GlyphRunOptions options;
    options.pixelSize = 20;
    const GlyphRun one = glyphs.layoutRun("Hello world", options);
    EXPECT_EQ(one.lines, 1);
    EXPECT_EQ(one.quads.size(), 10u);  // the space has no ink
    EXPECT_GT(one.size.x, 80.0f);
    // Every quad lies inside the measured block (top-left origin, y up).
    for (const GlyphQuad& q : one.quads) {
        EXPECT_GE(q.min.x, -1.0f);
        EXPECT_LE(q.max.x, one.size.x + 1.0f);
        EXPECT_LE(q.max.y, 0.5f);
        EXPECT_GE(q.min.y, -one.size.y - 0.5f);
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);
    }
    // Sixty percent of the one-line width is too narrow for both words but must hold either alone,
    // so two lines are expected.
    options.maxWidth = one.size.x * 0.6f;
    const GlyphRun wrapped = glyphs.layoutRun("Hello world", options);
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_LT(wrapped.size.x, one.size.x);
    EXPECT_GT(wrapped.size.y, one.size.y * 1.5f);
    EXPECT_EQ(glyphs.layoutRun("a\nb\nc", GlyphRunOptions{}).lines, 3);
    // Centred lines share a middle.
    options.maxWidth = 0;
    options.alignX = GlyphAlignX::Center;
    const GlyphRun centred = glyphs.layoutRun("WWWWWW\nii", options);
    // The sentinels lie outside real coordinates, so the first quad replaces both.
    float lastLineMin = 1e9f, lastLineMax = -1e9f;
    // The six W's take quads 0 to 5, so index 6 begins the second line.
    for (size_t i = 6; i < centred.quads.size(); ++i) {
        lastLineMin = std::min(lastLineMin, centred.quads[i].min.x);
        lastLineMax = std::max(lastLineMax, centred.quads[i].max.x);
    }
    EXPECT_NEAR((lastLineMin + lastLineMax) * 0.5f, centred.size.x * 0.5f, 3.0f);
}

TEST(GlyphCacheLayout, CyrillicHasInkAndAnUnknownFontIsReported) {
    GlyphCache glyphs(CC_FONT_PATH);
    // Six letters are twelve UTF-8 bytes here, so a count of six shows that whole characters are
    // decoded.
    EXPECT_EQ(glyphs.layoutRun("Привет", GlyphRunOptions{}).quads.size(), 6u);
    GlyphCache missing("/no/such/font.ttf");
    EXPECT_FALSE(missing.valid());
    EXPECT_TRUE(missing.layoutRun("text", GlyphRunOptions{}).quads.empty());
}

TEST(GlyphCacheLayout, AtlasGrowsAndKeepsEarlierGlyphs) {
    GlyphCache glyphs(CC_FONT_PATH);
    GlyphRunOptions big;
    big.pixelSize = 200;
    const int firstWidth = glyphs.atlas().width;
    std::string many;
    // Cyrillic capitals and small letters (two UTF-8 bytes each): enough big glyphs to fill
    // the first atlas.
    for (char32_t c = U'А'; c <= U'я'; ++c) {
        // U+0410 becomes the bytes D0 90: the upper bits go in the lead byte, the low six in the
        // next.
        many += static_cast<char>(0xC0 | (c >> 6));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    const GlyphRun run = glyphs.layoutRun(many + "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", big);
    EXPECT_GT(glyphs.atlas().width, firstWidth);
    // The range U+0410 to U+044F holds 64 letters, and the Latin alphabet in both cases adds 52.
    EXPECT_EQ(run.quads.size(), 64u + 52u);
    for (const GlyphQuad& q : run.quads) {
        EXPECT_GE(q.uvMin.x, 0.0f);
        EXPECT_LE(q.uvMax.x, 1.0f);
        EXPECT_GE(q.uvMin.y, 0.0f);
        EXPECT_LE(q.uvMax.y, 1.0f);
    }
}

}  // namespace
}  // namespace cc::test
