/*
 * Lays short texts out in rectangles and checks the line count, the letter quads, their colours
 * and the caret, with no window open. The fixture loads the fonts, and its helper lays out plain
 * white text, while tests of markup fill in a style themselves. Positions are in pixels with y
 * growing upwards. Expected widths come from a first layout or leave a few pixels of room, so they
 * don't hang on exact glyph shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "render/FontLibrary.h"
#include "render/TextLayout.h"

using engine::Color;
using engine::Rect;
using engine::TextAnchor;
using render::TextLayout;

namespace {

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(fonts.Load(&error)) << error;
    }
    TextLayout::Result Set(std::string_view text, Rect r, TextAnchor a = TextAnchor::UpperLeft, float size = 20) {
        TextLayout::Style style;
        style.size = size;
        style.alignment = a;
        style.color = Color::white();
        return TextLayout(fonts).Layout(text, r, style);
    }
    // A result without quads gives 1e9 here, and -1e9 from the matching helper for the right edge.
    static float left(const TextLayout::Result& r) {
        float x = 1e9f;
        for (auto& q : r.quads) x = std::min(x, q.x0);
        return x;
    }
    static float right(const TextLayout::Result& r) {
        float x = -1e9f;
        for (auto& q : r.quads) x = std::max(x, q.x1);
        return x;
    }
    render::FontLibrary fonts;
};

TEST_F(Layout, WordsWrapAtTheRectanglesWidthAndLongWordsBreak) {
    TextLayout::Result one = Set("GRAVEL MAW RACING", {0, 0, 1000, 100});
    EXPECT_EQ(one.lineCount, 1);
    // The width is taken from the text's own measured length, so the break is forced whatever the
    // font: a line of 200 pixels gets 150 and must go on to a second.
    TextLayout::Result narrow = Set("GRAVEL MAW RACING", {0, 0, one.width * 0.75f, 100});
    EXPECT_EQ(narrow.lineCount, 2);
    EXPECT_LE(right(narrow), one.width * 0.75f + 0.5f);
    EXPECT_EQ(narrow.quads.size(), one.quads.size()) << "spaces at a break draw nothing, letters all stay";

    // There is no space to break at, so the word itself has to be split to stay within 60 pixels.
    TextLayout::Result word = Set("SUPERCALIFRAGILISTIC", {0, 0, 60, 100});
    EXPECT_GT(word.lineCount, 2);
    EXPECT_LE(right(word), 61);
    EXPECT_EQ(Set("LAP\n2/3", {0, 0, 1000, 100}).lineCount, 2);
}

TEST_F(Layout, AlignmentPlacesTheBlockInsideTheRectangle) {
    // The rectangle runs from x 100 to 500 and from y 50 to 250, so its centre is at x 300. The
    // three pixels of room allow for the blank margin beside a glyph.
    const Rect r{100, 50, 400, 200};
    TextLayout::Result l = Set("1/3", r, TextAnchor::UpperLeft);
    TextLayout::Result c = Set("1/3", r, TextAnchor::MiddleCenter);
    TextLayout::Result rt = Set("1/3", r, TextAnchor::LowerRight);
    EXPECT_NEAR(left(l), 100, 3);
    EXPECT_NEAR((left(c) + right(c)) / 2, 300, 3);
    EXPECT_NEAR(right(rt), 500, 3);
    float top = -1e9f, bottom = 1e9f;
    for (auto& q : l.quads) top = std::max(top, q.y1);
    for (auto& q : rt.quads) bottom = std::min(bottom, q.y0);
    EXPECT_LE(top, 250.5f);
    EXPECT_GT(top, 230) << "upper text hangs from the top edge";
    EXPECT_GE(bottom, 49.5f);
    EXPECT_LT(bottom, 70) << "lower text sits on the bottom edge";
}

TEST_F(Layout, MarkupColoursAndSizesItsRunsAndCountsForTheCaret) {
    TextLayout::Style style;
    style.size = 20;
    style.unitScale = 2;  // two pixels per canvas unit: <size=20> is 40 pixels
    style.color = {1, 1, 1, 0.5f};
    TextLayout::Result r = TextLayout(fonts).Layout("<color=#ff0000>A</color>B<size=20>C</size>", {0, 0, 1000, 200}, style);
    // The tags draw nothing, which leaves one quad for each of the three letters.
    ASSERT_EQ(r.quads.size(), 3u);
    EXPECT_EQ(r.quads[0].color, Color(1, 0, 0, 0.5f)) << "the tag's colour, the label's fading";
    EXPECT_EQ(r.quads[1].color, Color(1, 1, 1, 0.5f));
    float heightB = r.quads[1].y1 - r.quads[1].y0, heightC = r.quads[2].y1 - r.quads[2].y0;
    // The style's own size is already in pixels while the tag's is multiplied by unitScale, so B
    // is set at 20 and C at 40.
    EXPECT_NEAR(heightC / heightB, 2, 0.25f);
    EXPECT_GT(r.caret.x, (r.quads[2].x0 + r.quads[2].x1) / 2) << "typing goes on after the last letter";

    style.richText = false;
    // With rich text off each character is drawn: 3 for the opening tag, 1 for the letter and 4
    // for the closing tag.
    EXPECT_EQ(TextLayout(fonts).Layout("<b>x</b>", {0, 0, 1000, 200}, style).quads.size(), 8u) << "shown as written";
}

TEST_F(Layout, BrokenUtf8ShowsAReplacementInsteadOfFailing) {
    // The two bytes C3 BC join into one character: 3 * 64 + 0x3C = 0xFC. A lead byte with nothing
    // after it, and each stray byte, become one 0xFFFD apiece.
    EXPECT_EQ(TextLayout::Decode("J\xC3\xBCrgen"), (std::vector<std::uint32_t>{'J', 0xfc, 'r', 'g', 'e', 'n'}));
    EXPECT_EQ(TextLayout::Decode("a\xC3"), (std::vector<std::uint32_t>{'a', 0xfffd}));
    EXPECT_EQ(TextLayout::Decode("\xFF\x80z"), (std::vector<std::uint32_t>{0xfffd, 0xfffd, 'z'}));
    // The byte 0x28 is an ordinary bracket and can't continue C3, so C3 is replaced and the
    // bracket is still drawn.
    EXPECT_EQ(Set("a\xC3\x28", {0, 0, 500, 50}).quads.size(), 3u);
}

}  // namespace
