#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::text {

/// UTF-8 helpers. Malformed bytes decode as U+FFFD one byte at a time, so every function
/// makes progress on any input and never reads past the end.

/// Decodes the code point starting at `index` and advances `index` past it.
char32_t DecodeUtf8(std::string_view text, std::size_t& index);
/// Appends the UTF-8 form of `codepoint` (invalid values become U+FFFD).
void AppendUtf8(std::string& out, char32_t codepoint);
/// Byte index of the code point boundary after `index` (text.size() at the end).
std::size_t NextBoundary(std::string_view text, std::size_t index);
/// Byte index of the code point boundary before `index` (0 at the start).
std::size_t PreviousBoundary(std::string_view text, std::size_t index);
/// Number of code points.
std::size_t CodepointCount(std::string_view text);
/// The longest prefix with at most `maxCodepoints` code points, cut on a boundary.
std::string_view TruncateCodepoints(std::string_view text, std::size_t maxCodepoints);

}  // namespace engine::text
