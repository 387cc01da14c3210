/*
 * Checks how marked-up text is split into runs of one style each, and that tags the parser does
 * not accept stay visible as plain text.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace engine;

namespace {

TEST(RichTextTest, ColouredNameInAKillLine) {
    auto runs = RichText::Parse("<color=#FF0000>Ann</color> wrecked <b>Bob</b>");
    // Three stretches of style make three runs, and the spaces around "wrecked" belong to the
    // plain one in the middle.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Ann");
    ASSERT_TRUE(runs[0].color);
    EXPECT_EQ(*runs[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[1].text, " wrecked ");
    EXPECT_FALSE(runs[1].color);
    EXPECT_TRUE(runs[2].bold);
}

TEST(RichTextTest, NestedStylesAndSizes) {
    auto runs = RichText::Parse("<size=40><i>GO<b>!</b></i></size>");
    // A new run starts where the inner bold begins; it keeps the italic from the tag around it.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].size, 40);
    EXPECT_TRUE(runs[0].italic);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_TRUE(runs[1].bold && runs[1].italic);
}

TEST(RichTextTest, WhatIsNotMarkupIsShownAsWritten) {
    struct Case {
        const char* in;
        const char* shown;
    } cases[] = {
        {"a < b", "a < b"},
        {"</b>stray end", "</b>stray end"},
        {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>"},
        {"<u>under</u>", "<u>under</u>"},
        {"<size=0>x</size>", "<size=0>x</size>"},
        {"<color=\"#00ff0080\">ok</color>", "ok"},
        {"<b>open to the end", "open to the end"},
    };
    // An end without a start, a bad colour, an unknown tag and a size of 0 are all left as
    // written, while quotes around a colour are accepted and an unclosed tag runs to the end.
    for (auto c : cases) EXPECT_EQ(RichText::Strip(c.in), c.shown) << c.in;
    // The fourth pair of digits is the alpha: hex 80 is 128 of 255, about 0.502.
    EXPECT_EQ(*RichText::ParseColor("#00ff0080"), Color(0, 1, 0, 128.0f / 255));
    EXPECT_EQ(*RichText::ParseColor("yellow"), Color(1, 1, 0, 1));
}

}  // namespace
