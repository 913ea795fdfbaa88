/*
 * Checks the markup parser, which turns tagged text into runs that carry style, colour, relative
 * size, link number and source position. Unknown, malformed or unmatched tags stay in the text as
 * they were written.
 */
#include "engine/text/rich_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::text {
namespace {

TEST(RichText, ReadsKnownTagsAndKeepsEverythingElseAsText) {
    struct Case {
        std::string source;
        std::string plain;
        std::size_t runs;
    };
    // The run count shows where text is split: nested tags around the same text give one run, and
    // a tag with no text after it gives none.
    const std::vector<Case> cases = {
        {"plain", "plain", 1},
        {"a<3 b>2", "a<3 b>2", 1},
        {"<unknown>x", "<unknown>x", 1},
        {"</b>x", "</b>x", 1},  // closing what was never opened
        {"<b>x</b>y", "xy", 2},
        {"a<br>b", "a\nb", 2},  // the break joins the run before it
        {"<color=#zzzzzz>x", "<color=#zzzzzz>x", 1},
        {"<b><i>x</i></b>", "x", 1},
        {"<size=0>x", "<size=0>x", 1},
        {"<b>", "", 0},
    };
    for (const Case& c : cases) {
        const RichText rich = ParseRichText(c.source, {}, 32);
        EXPECT_EQ(rich.Plain(), c.plain) << c.source;
        EXPECT_EQ(rich.runs.size(), c.runs) << c.source;
    }
}

TEST(RichText, RunsCarryStyleColourSizeAndSourcePosition) {
    const Color white{1, 1, 1, 1};
    // Source positions count the tags too: "<b>" takes 0 to 2, so x is at 3, and "</b>" takes 4 to
    // 7, so y is at 8. The last size tag is never closed and holds to the end.
    const RichText rich = ParseRichText(
        "<b>x</b>y<color=#ff000080>r<color=blue>b</color></color><size=50%>s</size><size=16>t",
        white, 32);
    ASSERT_EQ(rich.runs.size(), 6u);
    EXPECT_EQ(rich.runs[0].style, FontStyle::Bold);
    EXPECT_EQ(rich.runs[0].sourceIndex, 3u);
    EXPECT_EQ(rich.runs[1].style, FontStyle::Normal);
    EXPECT_EQ(rich.runs[1].sourceIndex, 8u);
    EXPECT_EQ(rich.runs[1].color, white);
    EXPECT_FLOAT_EQ(rich.runs[2].color.r, 1.0f);
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_NEAR(rich.runs[2].color.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(rich.runs[3].color, (Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(rich.runs[4].sizeScale, 0.5f);
    EXPECT_FLOAT_EQ(rich.runs[5].sizeScale, 0.5f);  // 16 px of a 32 px label
}

TEST(RichText, LinksAreNumberedInOrder) {
    const RichText rich =
        ParseRichText("<link=\"a\">one</link> and <link=b>two</link><link=''>x</link>", {}, 32);
    // Quotes of either kind are stripped or may be absent, and an empty target still takes a
    // number, so the last run has link 2.
    EXPECT_EQ(rich.links, (std::vector<std::string>{"a", "b", ""}));
    ASSERT_EQ(rich.runs.size(), 4u);
    EXPECT_EQ(rich.runs[0].link, 0);
    EXPECT_EQ(rich.runs[1].link, -1);
    EXPECT_EQ(rich.runs[2].link, 1);
    EXPECT_EQ(rich.runs[3].link, 2);
}

}  // namespace
}  // namespace engine::text
