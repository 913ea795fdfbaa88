#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/math.hpp"
#include "engine/text/glyph_atlas.hpp"

namespace engine::text {

enum class FontStyle : std::uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

/// Vertical metrics of a font at one pixel size, in pixels (descent is positive, below the
/// baseline).
struct FontMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineHeight = 0.0f;  ///< baseline-to-baseline distance
};

/// A rasterised glyph. `offset` is the bitmap's bottom-left corner relative to the pen on the
/// baseline (y up); glyphs without ink (spaces) have page -1 and only an advance.
struct Glyph {
    AtlasSlot slot;
    Vec2 offset{0.0f};
    Vec2 size{0.0f};
    float advance = 0.0f;
};

/// One face of a TrueType/OpenType file (.ttf, or a face of a .ttc collection), rasterised on
/// demand at any whole pixel size into a shared GlyphAtlas. Needs no window or display.
/// Glyphs are cached for the font's life. Main thread only; the atlas must outlive the font.
class Font {
  public:
    /// Throws std::runtime_error naming the file when it cannot be opened.
    Font(const std::filesystem::path& file, int faceIndex, GlyphAtlas& atlas);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Sizes are rounded to whole pixels and clamped to 1...512 (the em size in pixels).
    [[nodiscard]] FontMetrics Metrics(float pixelSize);
    /// The glyph of a code point; one the face lacks comes out as its "missing" box.
    const Glyph& GetGlyph(char32_t codepoint, float pixelSize, FontStyle style = FontStyle::Normal);
    /// Extra advance between two neighbouring code points (usually 0 or negative).
    [[nodiscard]] float Kerning(char32_t left, char32_t right, float pixelSize);
    [[nodiscard]] bool HasGlyph(char32_t codepoint) const;

    [[nodiscard]] GlyphAtlas& Atlas() const { return _atlas; }
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }

    /// Whole pixel size actually used for a requested size.
    [[nodiscard]] static int PixelSize(float pixelSize);

  private:
    struct Impl;
    std::filesystem::path _file;
    GlyphAtlas& _atlas;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::text
