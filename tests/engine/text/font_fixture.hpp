#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/text/font.hpp"
#include "engine/text/glyph_atlas.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {

/// The game's own font, opened once for the whole test program (no display needed).
class FontTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        atlas = std::make_unique<engine::text::GlyphAtlas>();
        font = std::make_unique<engine::text::Font>(AssetDir() / "Resources/Fonts/wqy-microhei.ttc",
                                                    0, *atlas);
    }
    static void TearDownTestSuite() {
        font.reset();
        atlas.reset();
    }
    static inline std::unique_ptr<engine::text::GlyphAtlas> atlas;
    static inline std::unique_ptr<engine::text::Font> font;
};

}  // namespace hexfall::test
