#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/math.hpp"
#include "engine/text/font.hpp"
#include "engine/text/rich_text.hpp"

namespace engine::text {

enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

struct LayoutSettings {
    float pixelSize = 32.0f;  ///< em size in pixels
    /// The box the text is aligned in; its bottom-left corner is the origin of the result,
    /// y up. A width of 0 means "no box": no wrapping, alignment against the widest line.
    /// Vertically the lines' top lies at box.y (Top), at (box.y + height) / 2 (Middle) or at
    /// the lines' height (Bottom), so with a height of 0 Top text hangs below y = 0.
    Vec2 box{0.0f};
    bool wrap = true;  ///< break lines to fit box.x (when it is above 0)
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    float lineSpacing = 1.0f;  ///< multiplies the font's line height
};

/// A glyph placed in the box: its bitmap rectangle (y up), where to sample it, and which
/// source byte it came from.
struct PlacedGlyph {
    Rect rect;
    AtlasSlot slot;
    Color color;
    std::size_t sourceIndex = 0;
    int line = 0;
    int link = -1;
};

struct LayoutLine {
    float baseline = 0.0f;  ///< y of the baseline
    float left = 0.0f;      ///< x where the line starts after alignment
    float width = 0.0f;     ///< ink advance, trailing spaces excluded
    float top = 0.0f;       ///< y of the line's top (baseline + ascent)
    float bottom = 0.0f;    ///< y of the line's bottom (baseline − descent)
};

/// A place the caret can stand: before the character at `sourceIndex` (or at the end).
struct CaretStop {
    std::size_t sourceIndex = 0;
    Vec2 position{0.0f};  ///< x of the caret, y of the line's baseline
    int line = 0;
};

struct LinkRegion {
    int link = -1;            ///< index into RichText::links
    std::vector<Rect> rects;  ///< one per line the link's text covers
};

/// A finished layout. All rectangles share the box's frame (origin bottom-left, y up).
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<LayoutLine> lines;
    std::vector<CaretStop> carets;  ///< ordered by sourceIndex, one per character boundary
    std::vector<LinkRegion> links;
    Vec2 size{0.0f};  ///< width of the widest line, height of all lines

    /// The link whose text is under `point`, or -1.
    [[nodiscard]] int LinkAt(Vec2 point) const;
    /// The caret stop nearest to `point` (line by y, then character by x).
    [[nodiscard]] const CaretStop* CaretAt(Vec2 point) const;
    /// The caret stop for a source byte index (the last stop at or before it).
    [[nodiscard]] const CaretStop* CaretFor(std::size_t sourceIndex) const;
};

/// Lays out runs: explicit line breaks, word wrapping at spaces (and between CJK characters,
/// which need no spaces), words longer than the box broken between characters, kerning,
/// alignment. Trailing spaces of a line do not count against the width. Needs no display.
TextLayout LayoutText(Font& font, const RichText& text, const LayoutSettings& settings);
/// Plain text in one colour.
TextLayout LayoutText(Font& font, std::string_view text, const LayoutSettings& settings,
                      Color color = {});
/// Width and height the text takes at `pixelSize`, wrapped to `maxWidth` when it is above 0.
Vec2 MeasureText(Font& font, std::string_view text, float pixelSize, float maxWidth = 0.0f);

}  // namespace engine::text
