/*
 * Checks how the atlas packs bitmaps into square pages: where pixels land, when a new page opens,
 * what is refused, and how version counters reveal which pages changed.
 */
#include "engine/text/glyph_atlas.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace engine::text {
namespace {

TEST(GlyphAtlas, CopiesBitmapsWithoutOverlapAndCountsVersions) {
    GlyphAtlas atlas(64);
    // Distinct fill values, 200 and 90, show which bitmap a pixel belongs to.
    const std::vector<std::uint8_t> a(10 * 12, 200), b(7 * 5, 90);
    const AtlasSlot sa = atlas.Add(10, 12, a.data(), 10);
    const AtlasSlot sb = atlas.Add(7, 5, b.data(), 7);
    ASSERT_EQ(sa.page, 0);
    ASSERT_EQ(sb.page, 0);
    EXPECT_EQ(atlas.Version(), 2u);
    EXPECT_EQ(atlas.Pages()[0].version, 2u);

    // Pixel rectangles of the two slots do not overlap and hold exactly their bitmaps.
    auto px = [](const AtlasSlot& s) {
        // The slot stores its left, top, right and bottom edges as fractions of the page;
        // multiplying by 64 and adding a half rounds them back to whole pixels.
        return std::vector<int>{
            static_cast<int>(s.uv.x * 64 + 0.5f), static_cast<int>(s.uv.y * 64 + 0.5f),
            static_cast<int>(s.uv.z * 64 + 0.5f), static_cast<int>(s.uv.w * 64 + 0.5f)};
    };
    const auto ra = px(sa), rb = px(sb);
    EXPECT_EQ(ra[2] - ra[0], 10);
    EXPECT_EQ(ra[3] - ra[1], 12);
    // Two rectangles are apart as soon as one axis separates them.
    EXPECT_TRUE(ra[2] <= rb[0] || rb[2] <= ra[0] || ra[3] <= rb[1] || rb[3] <= ra[1]);
    const auto& pixels = atlas.Pages()[0].pixels;
    EXPECT_EQ(pixels[ra[1] * 64 + ra[0]], 200);
    EXPECT_EQ(pixels[rb[1] * 64 + rb[0]], 90);
    // The one-pixel border around a glyph stays empty.
    EXPECT_EQ(pixels[(ra[1] - 1) * 64 + ra[0]], 0);
    EXPECT_EQ(pixels[ra[1] * 64 + ra[2]], 0);
}

TEST(GlyphAtlas, OpensANewPageWhenFullAndRefusesOversizedBitmaps) {
    GlyphAtlas atlas(32);
    // With a one-pixel border on both sides, 30 pixels fill the 32-pixel page exactly, while 31
    // would need 33.
    const std::vector<std::uint8_t> big(30 * 30, 1);
    EXPECT_EQ(atlas.Add(30, 30, big.data(), 30).page, 0);
    EXPECT_EQ(atlas.Add(30, 30, big.data(), 30).page, 1);
    EXPECT_EQ(atlas.Pages().size(), 2u);
    EXPECT_EQ(atlas.Pages()[0].version, 1u);  // the first page did not change again
    // The buffer holds 900 bytes but this size would need 961, so the refusal must come before any
    // pixel is read.
    EXPECT_EQ(atlas.Add(31, 31, big.data(), 31).page, -1);
    EXPECT_EQ(atlas.Add(0, 3, big.data(), 0).page, -1);
}

}  // namespace
}  // namespace engine::text
