#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/text/font.hpp"

namespace engine::text {

/// A run of text drawn with one look. `sourceIndex` is the byte index of the run's first
/// character in the marked-up source, so layout results can point back into it.
struct TextRun {
    std::string text;
    std::size_t sourceIndex = 0;
    Color color;
    FontStyle style = FontStyle::Normal;
    float sizeScale = 1.0f;  ///< relative to the layout's pixel size
    int link = -1;           ///< index into RichText::links, or -1
};

struct RichText {
    std::vector<TextRun> runs;
    std::vector<std::string> links;  ///< link identifiers, in order of appearance
    /// The text without its tags.
    [[nodiscard]] std::string Plain() const;
};

/// The whole text as one run, tags and all.
RichText PlainRuns(std::string_view text, Color color);

/// Reads the small tag language of labels:
///   <b>…</b>  <i>…</i>  <color=#rrggbb[aa]>…</color> (also <color="#…"> and a few names:
///   white black red green blue yellow orange grey)  <size=N>…</size> (pixels; N% relative)
///   <link="id">…</link> (also <link=id>)  <br> (a line break).
/// Tags nest; a closing tag ends the innermost open tag of its kind. Anything that is not a
/// well-formed known tag is kept as text, so a nickname with "<3" shows as typed.
RichText ParseRichText(std::string_view source, Color baseColor, float basePixelSize);

}  // namespace engine::text
