/*
 * Checks the path from a string to drawable glyphs: decoding UTF-8, breaking and aligning lines in
 * a box, rasterising a glyph and packing it into an atlas. Layout, rasteriser and atlas all draw
 * on one FontLibrary, which the fixture creates anew for each test, so counts of open fonts start
 * from zero. Expectations are mostly relations or tolerances rather than exact pixels, because
 * metrics depend on the font in use.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/font_library.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/text_layout.h"
#include "platform/core/utf8.h"

namespace cc {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    FontLibrary fonts;
    // Leaves the font path as TextStyle sets it; the missing-font case overrides it afterwards.
    TextStyle style(int size, TextAlignment a = TextAlignment::UpperLeft, bool wrap = true) {
        TextStyle s;
        s.pixelSize = size;
        s.alignment = a;
        s.wrap = wrap;
        return s;
    }
};

TEST_F(TextLayoutTest, CyrillicStringGivesOrderedNonEmptyGlyphBoxes) {
    TextLayout l = layoutText(fonts, "Привет, мир", style(32), 1000, 100);
    ASSERT_EQ(l.glyphs.size(), 10u);  // 11 characters, one space
    EXPECT_EQ(l.glyphs[0].codepoint, U'П');
    EXPECT_EQ(l.glyphs[9].codepoint, U'р');
    EXPECT_EQ(l.lineCount, 1);
    for (size_t i = 0; i < l.glyphs.size(); ++i) {
        const GlyphBox& g = l.glyphs[i];
        EXPECT_GT(g.width, 0) << i;
        EXPECT_GT(g.height, 0) << i;
        EXPECT_GE(g.y, 0) << i;
        // Allows one and a half times the font size, here 48 pixels, for the bottom edge of a
        // glyph.
        EXPECT_LE(g.y + g.height, 32 * 1.5f) << i;
        if (i > 0) {
            EXPECT_GT(g.x, l.glyphs[i - 1].x) << i;
        }
    }
    // The space between the words is wider than the gap between letters.
    float gapWords = l.glyphs[7].x - (l.glyphs[6].x + l.glyphs[6].width);
    // Spaces give no glyph, so glyph 6 is the comma and 7 the "м" of the next word, while 1 and 2
    // are neighbours inside the first word.
    float gapLetters = l.glyphs[2].x - (l.glyphs[1].x + l.glyphs[1].width);
    EXPECT_GT(gapWords, gapLetters + 4);
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheBoxAndBreaksLongWords) {
    const std::string text = "Уровень пройден отлично";
    TextLayout one = layoutText(fonts, text, style(24), 2000, 100);
    ASSERT_EQ(one.lineCount, 1);
    // Measured from the unwrapped line so that it suits whatever font is loaded. The first two
    // words are 15 of 23 characters, about 65 percent, so they fit in 80 percent and the third
    // must move down.
    float box = one.textWidth * 0.8f;
    TextLayout wrapped = layoutText(fonts, text, style(24), box, 200);
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.textWidth, box);
    for (const GlyphBox& g : wrapped.glyphs) EXPECT_LE(g.x + g.width, box + 1);
    // Every line starts at a word: the second line begins with "о" of "отлично".
    auto second = std::find_if(wrapped.glyphs.begin(), wrapped.glyphs.end(), [](auto& g) { return g.line == 1; });
    // Stops here if no glyph is on the second line, as the next check dereferences the iterator.
    ASSERT_NE(second, wrapped.glyphs.end());
    EXPECT_EQ(second->codepoint, U'о');

    TextLayout noWrap = layoutText(fonts, text, style(24, TextAlignment::UpperLeft, false), box, 200);
    EXPECT_EQ(noWrap.lineCount, 1);

    // With no space to break at, the lines must split inside the word. The limit of 61 is the 60
    // pixel box plus one for rounding.
    TextLayout longWord = layoutText(fonts, "ABCDEFGHIJKLMNOP", style(24), 60, 400);
    EXPECT_GT(longWord.lineCount, 2);
    for (const GlyphBox& g : longWord.glyphs) EXPECT_LE(g.x + g.width, 61);

    // "\r\n" counts as one break and the empty line still counts, so the lines are "1", "2", ""
    // and "4", and the last glyph has line index 3.
    TextLayout lines = layoutText(fonts, "1\n2\r\n\n4", style(20), 500, 500);
    EXPECT_EQ(lines.lineCount, 4);
    EXPECT_EQ(lines.glyphs.back().line, 3);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
    const float w = 400, h = 200;
    struct Case {
        TextAlignment a;
        float fx, fy;  // expected centre of the ink as a fraction of the box, roughly
    };
    for (Case c : {Case{TextAlignment::UpperLeft, 0.0f, 0.0f}, Case{TextAlignment::MiddleCenter, 0.5f, 0.5f},
                   Case{TextAlignment::LowerRight, 1.0f, 1.0f}}) {
        TextLayout l = layoutText(fonts, "42", style(30, c.a), w, h);
        ASSERT_FALSE(l.glyphs.empty());
        float left = l.glyphs.front().x, right = l.glyphs.back().x + l.glyphs.back().width;
        float top = 1e9f, bottom = -1e9f;
        for (auto& g : l.glyphs) top = std::min(top, g.y), bottom = std::max(bottom, g.y + g.height);
        float cx = (left + right) / 2, cy = (top + bottom) / 2;
        // The block's centre lies half its size inside the edge it is aligned to. With ink 30 wide
        // in the 400 box, ex is 15 for left, 200 for centre and 385 for right. The vertical value
        // uses the text height, not the ink, hence the looser tolerance below.
        float ex = c.fx * w + (0.5f - c.fx) * (right - left), ey = c.fy * h + (0.5f - c.fy) * l.textHeight;
        EXPECT_NEAR(cx, ex, 6) << static_cast<int>(c.a);
        EXPECT_NEAR(cy, ey, 10) << static_cast<int>(c.a);
    }
    EXPECT_EQ(parseTextAlignment("MiddleCenter"), TextAlignment::MiddleCenter);
    EXPECT_FALSE(parseTextAlignment("Centre"));
}

TEST_F(TextLayoutTest, FontsAreOpenedOncePerSizeAndMissingFontsGiveEmptyLayouts) {
    // Thirty different strings, then another alignment, at one size: none of these may open a
    // second font.
    for (int frame = 0; frame < 30; ++frame) layoutText(fonts, std::to_string(frame * 7), style(18), 100, 40);
    layoutText(fonts, "x", style(18, TextAlignment::LowerLeft), 100, 40);
    EXPECT_EQ(fonts.openFontCount(), 1u);
    layoutText(fonts, "x", style(19), 100, 40);
    EXPECT_EQ(fonts.openFontCount(), 2u);

    TextStyle bad = style(18);
    bad.fontPath = "/nonexistent/font.ttf";
    TextLayout l = layoutText(fonts, "x", bad, 100, 40);
    EXPECT_TRUE(l.glyphs.empty());
    // The failed open is not counted.
    EXPECT_EQ(fonts.openFontCount(), 2u);
}

TEST_F(TextLayoutTest, RasterisedGlyphMatchesItsBoxAndPacksIntoTheAtlas) {
    TextLayout l = layoutText(fonts, "Ж", style(40), 200, 100);
    ASSERT_EQ(l.glyphs.size(), 1u);
    auto bitmap = rasteriseGlyph(fonts, "", 40, U'Ж');
    ASSERT_TRUE(bitmap);
    EXPECT_NEAR(bitmap->width, l.glyphs[0].width, 2);
    EXPECT_NEAR(bitmap->height, l.glyphs[0].height, 2);
    // Counts pixels more than half opaque; over an eighth of the bitmap must be, which rules out a
    // blank or barely marked one.
    int inked = static_cast<int>(std::count_if(bitmap->alpha.begin(), bitmap->alpha.end(), [](uint8_t a) { return a > 128; }));
    EXPECT_GT(inked, bitmap->width * bitmap->height / 8);

    GlyphAtlas atlas(fonts, 128);
    const AtlasGlyph* a = atlas.glyph("", 40, U'Ж');
    ASSERT_NE(a, nullptr);
    uint64_t v = atlas.version();
    // The same pointer means the same entry, and the unchanged version shows that a repeated
    // lookup does not touch the pixels.
    EXPECT_EQ(atlas.glyph("", 40, U'Ж'), a);  // cached, no new pixels
    EXPECT_EQ(atlas.version(), v);
    EXPECT_EQ(atlas.pixels()[(a->y + a->height / 2) * atlas.size() + a->x + a->width / 2] > 0 ||
                  atlas.pixels()[(a->y) * atlas.size() + a->x] > 0,
              true);
    EXPECT_EQ(atlas.glyph("", 40, U' '), nullptr);  // no ink

    // Filling the small atlas starts it over instead of failing.
    for (char32_t c = U'А'; c <= U'Я'; ++c) EXPECT_NE(atlas.glyph("", 40, c), nullptr);
    // The loop asks for 32 letters, and 128 by 128 pixels leave 512 for each, about 22 by 23,
    // which capitals at size 40 exceed. The last letter is then looked up afresh rather than
    // through a pointer from before the restart.
    EXPECT_GT(atlas.generation(), 0u);
    auto last = atlas.glyph("", 40, U'Я');
    ASSERT_NE(last, nullptr);
    EXPECT_LE(last->x + last->width, atlas.size());
    EXPECT_LE(last->y + last->height, atlas.size());
}

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    // One character each of one, two, three and four bytes.
    EXPECT_EQ(decodeUtf8("Aж€😀"), U"Aж€😀");
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(decodeUtf8("a\xFF" "b"), U"a\uFFFD" "b");
    EXPECT_EQ(decodeUtf8("\xD0"), U"\uFFFD");              // cut short
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD");          // overlong
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80" "x"), U"\uFFFDx");  // surrogate
    EXPECT_EQ(decodeUtf8("\xD0" "A"), U"\uFFFDA");          // continuation missing: resume at the next byte
    EXPECT_EQ(decodeUtf8("\xF4\x90\x80\x80"), U"\uFFFD");  // past Unicode
    EXPECT_EQ(decodeUtf8(""), U"");
}

}  // namespace
}  // namespace cc
