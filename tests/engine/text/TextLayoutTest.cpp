/*
 * Checks how text becomes styled characters, then lines, then placed glyphs, and how the glyph
 * atlas behind them finds and stores letters. The fixture loads an atlas from the fonts directory
 * for each test and skips the test when there is none. Expected widths are summed from the atlas's
 * own advances, so the cases need no fixed font measurements.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Paths.h"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!atlas) GTEST_SKIP() << "DejaVuSans.ttf is not installed";
    }
    // Codepoints are narrowed to char, so this helper, like Width, is for ASCII text only.
    std::string Line(const std::vector<StyledChar>& text, const TextLine& line) {
        std::string out;
        for (size_t i = line.begin; i < line.end; ++i) out += char(text[i].codepoint);
        return out;
    }
    std::vector<std::string> Break(const std::string& s, float width, bool wrap = true) {
        // Rich text is off, so every character of s takes part in the layout.
        auto text = StyleText(s, Color::White(), false);
        std::vector<std::string> out;
        for (const TextLine& l : BreakLines(*atlas, text, kSize, width, wrap))
            out.push_back(Line(text, l));
        return out;
    }
    // Sums plain advances at the same kSize that Break uses, so the result can serve as a box
    // width there.
    float Width(const std::string& s) {
        float w = 0;
        for (char c : s) w += atlas->Get(char32_t(c), kSize).advance;
        return w;
    }

    static constexpr int kSize = 20;
    // gtest builds a new fixture object for each test, so glyphs cached in this atlas by one test
    // do not reach the next.
    std::unique_ptr<GlyphAtlas> atlas = GlyphAtlas::Load(FontsDirectory());
};

TEST_F(TextLayoutTest, BreaksAtSpacesNewlinesAndInsideOverlongWords) {
    using Lines = std::vector<std::string>;
    const float twoWords = Width("one two");
    struct Case {
        const char* name;
        std::string text;
        float width;
        bool wrap;
        Lines expected;
    };
    // A width of exactly twoWords must still fit, so the limit is inclusive. In the overlong word,
    // room for "abc" plus half a pixel takes three letters at a time, giving "abc", "def" and the
    // remaining "gh".
    const Case cases[] = {
        {"fits on one line", "one two", twoWords, true, {"one two"}},
        {"wraps at the last space that fits",
         "one two three",
         twoWords + 1,
         true,
         {"one two", "three"}},
        {"spaces at the break belong to no line",
         "one two   three",
         twoWords + 1,
         true,
         {"one two", "three"}},
        {"a word wider than the box is cut",
         "abcdefgh",
         Width("abc") + 0.5f,
         true,
         {"abc", "def", "gh"}},
        {"newlines always break", "a\nb", 1000, true, {"a", "b"}},
        {"a trailing newline makes an empty line", "a\n", 1000, true, {"a", ""}},
        {"without wrap a line runs past the box", "one two three", 10, false, {"one two three"}},
        {"empty text is one empty line", "", 100, true, {""}},
        {"a box narrower than a letter still takes a letter a line", "ab", 1, true, {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Break(c.text, c.width, c.wrap), c.expected) << c.name;
}

TEST_F(TextLayoutTest, LineWidthLeavesOutTheSpaceAtAWrap) {
    auto text = StyleText("one two three", Color::White(), false);
    auto lines = BreakLines(*atlas, text, kSize, Width("one two") + 1, true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].width, Width("one two"));
    EXPECT_FLOAT_EQ(lines[1].width, Width("three"));
}

TEST_F(TextLayoutTest, AlignsLinesInTheBox) {
    auto text = StyleText("ab", Color::White(), false);
    const float w = Width("ab");
    TextBox box{200, 100};
    struct Case {
        TextBox::Horizontal h;
        float firstPen;
    };
    for (Case c :
         {Case{TextBox::Horizontal::Left, 0}, Case{TextBox::Horizontal::Center, (200 - w) / 2},
          Case{TextBox::Horizontal::Right, 200 - w}}) {
        box.horizontal = c.h;
        auto glyphs = LayoutText(*atlas, text, kSize, box);
        ASSERT_EQ(glyphs.size(), 2u);
        // Taking the glyph's offsetX off its left edge gives back the pen position, which is what
        // alignment moves. With Right, the pen starts at 200 - w so that the line ends at the box
        // edge.
        EXPECT_NEAR(glyphs[0].topLeft.x - glyphs[0].glyph.offsetX, c.firstPen, 1.0f);
    }
    // Vertically centred: the ink sits around the middle of the box.
    box.vertical = TextBox::Vertical::Middle;
    auto glyphs = LayoutText(*atlas, text, kSize, box);
    const float mid = glyphs[0].topLeft.y + float(glyphs[0].glyph.height) / 2;
    // The box is 100 high, so its middle is 50. Half the font size, 10, is allowed either way
    // because only the ink of the first letter is measured.
    EXPECT_NEAR(mid, 50, kSize * 0.5f);
}

TEST_F(TextLayoutTest, RichTextStylesWhatTheTagsEncloseAndKeepsUnknownTags) {
    auto text = StyleText("<b>B</b><color=#ff0000>r</color><x>", Color::White(), true);
    ASSERT_EQ(text.size(), 5u);  // B, r, and "<x>" as letters
    EXPECT_EQ(text[0].face, FontFace::Bold);
    EXPECT_EQ(text[1].face, FontFace::Regular);
    EXPECT_EQ(text[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(text[2].codepoint, U'<');
    // White again shows that the closing colour tag went back to the base colour.
    EXPECT_EQ(text[2].color, Color::White());
    // Off, the markup is shown as written.
    EXPECT_EQ(StyleText("<b>B</b>", Color::White(), false).size(), 8u);
}

TEST_F(TextLayoutTest, TurkishAndCyrillicLettersAreInTheFont) {
    for (char32_t c : std::u32string(U"şğıİçöüŞĞÇÖÜёЁжЖйщЯ")) {
        EXPECT_TRUE(atlas->HasGlyph(c)) << uint32_t(c);
        EXPECT_TRUE(atlas->HasGlyph(c, FontFace::Bold)) << uint32_t(c);
        // Being in the font is not enough: a positive width shows that the letter also gets a
        // bitmap.
        const Glyph& g = atlas->Get(c, 24);
        EXPECT_GT(g.width, 0) << uint32_t(c);
        EXPECT_GT(g.advance, 0) << uint32_t(c);
    }
    EXPECT_FALSE(atlas->HasGlyph(U'中'));  // no CJK in DejaVu Sans: shown as its box
}

TEST_F(TextLayoutTest, AFullAtlasGrowsAndKeepsTheGlyphsItHas) {
    auto small = GlyphAtlas::Load(FontsDirectory(), 64);
    ASSERT_TRUE(small);
    // Kept as a copy, so the original placement is still there to compare with after the atlas has
    // grown.
    const Glyph first = small->Get(U'Ж', 30);
    std::vector<uint8_t> ink;
    // The atlas starts 64 wide, so 64 is the row stride here. Once it has grown, the stride is the
    // new width.
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            ink.push_back(small->pixels()[size_t(first.y + y) * 64 + size_t(first.x + x)]);
    const uint64_t generation = small->generation();
    // Twenty-six more glyphs at size 30 do not fit in the small atlas, which forces it to grow.
    for (char32_t c = U'A'; c <= U'Z'; ++c) small->Get(c, 30);
    EXPECT_GT(small->width(), 64);
    EXPECT_NE(small->generation(), generation);
    const Glyph again = small->Get(U'Ж', 30);
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.y, first.y);
    // k walks ink in the order it was filled, so both pairs of loops must go row by row.
    size_t k = 0;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            ASSERT_EQ(
                small->pixels()[size_t(first.y + y) * size_t(small->width()) + size_t(first.x + x)],
                ink[k++]);
}

}  // namespace
}  // namespace engine
