/*
 * Checks glyph lookup, metrics and caching against the game's real font, which the shared fixture
 * opens together with an atlas. Glyph offsets are measured from the baseline with y pointing up,
 * so a descender has a negative offset. The font and atlas are shared by the fixture's tests, so
 * atlas versions are compared with an earlier reading, not with fixed numbers.
 */
#include "engine/text/font.hpp"

#include "tests/engine/text/font_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::text::Font;
using engine::text::FontStyle;

TEST_F(FontTest, CoversEveryScriptOfTheNicknames) {
    for (char32_t cp : {U'A', U'ß', U'Ж', U'ж', U'中', U'文', U'ア', U'あ', U'한'})
        EXPECT_TRUE(font->HasGlyph(cp)) << static_cast<unsigned>(cp);
}

TEST_F(FontTest, GlyphsSitOnTheBaseline) {
    const auto& h = font->GetGlyph(U'H', 32);
    ASSERT_GE(h.slot.page, 0);
    EXPECT_NEAR(h.offset.y, 0.0f, 1.0f);  // flat bottom on the baseline
    EXPECT_GT(h.size.y, 18.0f);           // cap height of a 32 px em
    // Offset plus height is the top edge of the glyph, which must stay within the ascent; the
    // extra pixel allows for rounding.
    EXPECT_LT(h.offset.y + h.size.y, font->Metrics(32).ascent + 1.0f);
    EXPECT_GE(h.offset.x, 0.0f);
    EXPECT_LE(h.offset.x + h.size.x, h.advance + 1.0f);

    const auto& g = font->GetGlyph(U'g', 32);
    EXPECT_LT(g.offset.y, -3.0f);  // descender below the baseline
    EXPECT_GT(-g.offset.y, 0.0f);
    EXPECT_LE(-g.offset.y, font->Metrics(32).descent + 1.0f);

    const auto& ideograph = font->GetGlyph(U'中', 32);
    EXPECT_NEAR(ideograph.advance, 32.0f, 1.0f);  // CJK glyphs are one em wide
}

TEST_F(FontTest, SpacesHaveAnAdvanceButNoBitmap) {
    const auto& space = font->GetGlyph(U' ', 32);
    // Page -1 marks a glyph that takes no room in the atlas.
    EXPECT_EQ(space.slot.page, -1);
    EXPECT_GT(space.advance, 4.0f);
}

TEST_F(FontTest, CachesGlyphsPerSizeAndStyle) {
    const auto& first = font->GetGlyph(U'Q', 40);
    const auto version = atlas->Version();
    const auto& again = font->GetGlyph(U'Q', 40.2f);  // same whole pixel size
    // Comparing addresses proves that the cached entry itself came back, since 40.2 rounds to 40.
    // The reference is used again below, so entries must not move when further glyphs are added.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(atlas->Version(), version);

    const auto& bigger = font->GetGlyph(U'Q', 80);
    EXPECT_GT(bigger.advance, first.advance * 1.8f);
    const auto& bold = font->GetGlyph(U'Q', 40, FontStyle::Bold);
    EXPECT_NE(&bold, &first);
    EXPECT_GT(atlas->Version(), version);
}

TEST_F(FontTest, MetricsScaleWithSize) {
    const auto small = font->Metrics(16), large = font->Metrics(32);
    EXPECT_GT(small.lineHeight, 16.0f);
    EXPECT_NEAR(large.lineHeight, small.lineHeight * 2.0f, 2.0f);
    EXPECT_GE(large.lineHeight, large.ascent + large.descent - 1.0f);
}

TEST(FontFile, MissingFileNamesThePath) {
    engine::text::GlyphAtlas atlas;
    try {
        // The constructor has to throw; otherwise the next line records the failure.
        Font missing("/nonexistent/font.ttf", 0, atlas);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttf"), std::string::npos);
    }
}

}  // namespace
}  // namespace hexfall::test
