/*
 * Checks how text becomes positioned lines, glyphs, caret stops and link regions. Box widths are
 * derived from MeasureText on the same font, so the expectations do not depend on exact glyph
 * widths. Source indices are byte offsets into UTF-8 text, and for rich text they count the tags
 * as well. In layout coordinates y points up, so a line's top is greater than its bottom.
 */
#include "engine/text/text_layout.hpp"

#include <string>
#include <vector>

#include "tests/engine/text/font_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::Vec2;
using namespace engine::text;

/// The source index of the first character of each line.
std::vector<std::size_t> LineStarts(const TextLayout& layout) {
    // npos means that no caret has been seen on the line yet; a line without one would keep it and
    // show up in the comparison.
    std::vector<std::size_t> starts(layout.lines.size(), std::string::npos);
    for (const CaretStop& stop : layout.carets)
        if (starts[stop.line] == std::string::npos)
            starts[stop.line] = stop.sourceIndex;
    return starts;
}

TEST_F(FontTest, BreaksLinesWhereTheyFit) {
    struct Case {
        std::string text;
        std::string fitsOnFirstLine;  // the box is as wide as this plus half a pixel
        std::vector<std::size_t> starts;
    };
    // Starts are byte offsets: a Chinese character takes three bytes and a Cyrillic letter two. In
    // "Hi 世界" the second line begins at 2 + 1 + 3 = 6, and in "Жук жужжит" at 6 + 1 = 7. For "你好。"
    // two characters would fit, but 好 moves down with the full stop, which gives 3.
    const std::vector<Case> cases = {
        {"hello world", "hello w", {0, 6}}, {"hello world", "hello world", {0}},
        {"hello   world", "world", {0, 8}},  // spaces hang at the end of the line
        {"你好世界", "你好", {0, 6}},        // CJK breaks without spaces
        {"Hi 世界", "Hi 世", {0, 6}},       {"你好。", "你好", {0, 3}},  // "。" never starts a line
        {"abcdefghij", "abcde", {0, 5}},  // a word wider than the box is cut
        {"Жук жужжит", "жужжит", {0, 7}},   {"a\nb", "a\nb", {0, 2}},
        {"text\n", "text", {0, 5}},  // a final line break opens an empty line
    };
    for (const Case& c : cases) {
        LayoutSettings settings;
        settings.pixelSize = 24;
        // The half pixel keeps rounding from pushing out text that fits exactly.
        settings.box = Vec2(MeasureText(*font, c.fitsOnFirstLine, 24).x + 0.5f, 0);
        EXPECT_EQ(LineStarts(LayoutText(*font, c.text, settings)), c.starts) << c.text;
    }
}

TEST_F(FontTest, WrappedLinesDoNotCountTrailingSpaces) {
    LayoutSettings settings;
    settings.pixelSize = 24;
    const float hello = MeasureText(*font, "hello", 24).x;
    const float world = MeasureText(*font, "world", 24).x;
    // Wide enough for either word but not for both, so the break falls at the three spaces.
    settings.box = Vec2(std::max(hello, world) + 0.5f, 0);
    const TextLayout layout = LayoutText(*font, "hello   world", settings);
    ASSERT_EQ(layout.lines.size(), 2u);
    // The spaces hang past the line's end without adding to its width.
    EXPECT_FLOAT_EQ(layout.lines[0].width, hello);
    EXPECT_FLOAT_EQ(layout.size.x, std::max(hello, world));
    // The extra pixel leaves room for ink that reaches slightly beyond a glyph's advance.
    for (const auto& g : layout.glyphs)
        EXPECT_LE(g.rect.x + g.rect.width, settings.box.x + 1.0f);
}

TEST_F(FontTest, AlignsLinesInTheBox) {
    const float w = MeasureText(*font, "ab", 20).x;
    const float lineHeight = font->Metrics(20).lineHeight;
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
        float left, top;
    };
    // The box runs from 0 at the bottom to 100 at the top. For the middle, a line height of 24
    // would put the top at (100 + 24) / 2 = 62 and the bottom at 38, leaving 38 free on both
    // sides.
    const std::vector<Case> cases = {
        {HorizontalAlign::Left, VerticalAlign::Top, 0, 100},
        {HorizontalAlign::Center, VerticalAlign::Middle, (200 - w) / 2, (100 + lineHeight) / 2},
        {HorizontalAlign::Right, VerticalAlign::Bottom, 200 - w, lineHeight},
    };
    for (const Case& c : cases) {
        LayoutSettings settings;
        settings.pixelSize = 20;
        settings.box = Vec2(200, 100);
        settings.horizontal = c.h;
        settings.vertical = c.v;
        const TextLayout layout = LayoutText(*font, "ab", settings);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_FLOAT_EQ(layout.lines[0].left, c.left);
        EXPECT_FLOAT_EQ(layout.lines[0].top, c.top);
        EXPECT_FLOAT_EQ(layout.lines[0].bottom, c.top - lineHeight);
        EXPECT_LT(layout.lines[0].baseline, c.top);
        EXPECT_GT(layout.lines[0].baseline, c.top - lineHeight);
    }
}

TEST_F(FontTest, MeasuresLinesAndLineSpacing) {
    const float lineHeight = font->Metrics(30).lineHeight;
    EXPECT_FLOAT_EQ(MeasureText(*font, "a\nb\nc", 30).y, 3 * lineHeight);
    // Empty text still has the height of one line, though no width.
    EXPECT_FLOAT_EQ(MeasureText(*font, "", 30).y, lineHeight);
    EXPECT_FLOAT_EQ(MeasureText(*font, "", 30).x, 0.0f);
    const float ab = MeasureText(*font, "ab", 30).x;
    // The widest line sets the width; the empty line opened by the final break adds nothing to it.
    EXPECT_FLOAT_EQ(MeasureText(*font, "x\nab\n", 30).x,
                    std::max(ab, MeasureText(*font, "x", 30).x));

    LayoutSettings settings;
    settings.pixelSize = 30;
    settings.lineSpacing = 1.5f;
    // Two lines at 1.5 make three line heights, so the spacing applies to both lines and not just
    // to the gap between them.
    EXPECT_FLOAT_EQ(LayoutText(*font, "a\nb", settings).size.y, 3 * lineHeight);
}

TEST_F(FontTest, CaretStopsFollowCharactersOfAnyWidth) {
    LayoutSettings settings;
    settings.pixelSize = 24;
    const std::string text = "aЖ中";
    const TextLayout layout = LayoutText(*font, text, settings);
    std::vector<std::size_t> indices;
    for (const auto& stop : layout.carets)
        indices.push_back(stop.sourceIndex);
    // The characters take 1, 2 and 3 bytes, and the last stop, at 6, lies after the text.
    EXPECT_EQ(indices, (std::vector<std::size_t>{0, 1, 3, 6}));
    EXPECT_FLOAT_EQ(layout.carets.back().position.x, layout.size.x);
    EXPECT_EQ(layout.CaretFor(4)->sourceIndex, 3u);  // inside 中: the stop before it
    // The middle of 中 is the dividing point: a hit to its left picks the stop before the
    // character, one to its right the stop after it.
    const float midOfZh = (layout.carets[2].position.x + layout.carets[3].position.x) / 2;
    EXPECT_EQ(layout.CaretAt(Vec2(midOfZh - 1, -5))->sourceIndex, 3u);
    EXPECT_EQ(layout.CaretAt(Vec2(midOfZh + 1, -5))->sourceIndex, 6u);
    // A point far outside the text still finds the nearest stop instead of nothing.
    EXPECT_EQ(layout.CaretAt(Vec2(-50, 500))->sourceIndex, 0u);
}

TEST_F(FontTest, GlyphsKeepTheirRunColourAndSource) {
    const RichText rich = ParseRichText("a<color=#ff0000>b</color>", {1, 1, 1, 1}, 24);
    LayoutSettings settings;
    settings.pixelSize = 24;
    const TextLayout layout = LayoutText(*font, rich, settings);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_EQ(layout.glyphs[0].color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(layout.glyphs[1].color, (engine::Color{1, 0, 0, 1}));
    // The letter a is at 0 and the 15 characters of the colour tag fill 1 to 15, so b is at 16.
    EXPECT_EQ(layout.glyphs[1].sourceIndex, 16u);
}

TEST_F(FontTest, LinkRegionsAreHitWhereTheirTextIs) {
    const RichText rich =
        ParseRichText("Read <link=\"https://example.org/pp\">privacy policy</link> now", {}, 24);
    ASSERT_EQ(rich.links, (std::vector<std::string>{"https://example.org/pp"}));
    LayoutSettings settings;
    settings.pixelSize = 24;
    // "policy" no longer fits on the first line, so the single link needs one rectangle on each of
    // the two lines.
    settings.box =
        Vec2(MeasureText(*font, "Read privacy", 24).x + 0.5f, 0);  // link spans two lines
    const TextLayout layout = LayoutText(*font, rich, settings);
    ASSERT_EQ(layout.links.size(), 1u);
    EXPECT_EQ(layout.links[0].rects.size(), 2u);
    for (const auto& g : layout.glyphs) {
        const Vec2 centre(g.rect.x + g.rect.width / 2, g.rect.y + g.rect.height / 2);
        // Glyphs outside the link carry -1, so this also checks that the region does not spread
        // over the neighbouring words.
        EXPECT_EQ(layout.LinkAt(centre), g.link) << "glyph at source " << g.sourceIndex;
    }
    EXPECT_EQ(layout.LinkAt(Vec2(-10, -10)), -1);
}

}  // namespace
}  // namespace hexfall::test
