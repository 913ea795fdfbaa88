#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

/// The deepest nesting of arrays and objects in a JSON text (0 for a bare value), found without
/// parsing it. Brackets inside strings do not count; the text need not be valid JSON. Untrusted
/// texts are checked with this before they are parsed, because reading and writing a JSON
/// document recurse once per level and a deep enough text would overflow the stack.
[[nodiscard]] std::size_t JsonNestingDepth(std::string_view text);

/// Nesting that no text the game reads needs; deeper untrusted texts are refused.
inline constexpr std::size_t kMaxUntrustedJsonDepth = 64;

}  // namespace engine
