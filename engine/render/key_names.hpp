#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::render {

/// The platform's own spelling of a key name ("a" gives "A", "keypad 4" gives "Keypad 4"), the
/// form Input::heldNames uses; none for a name no key has. Needs no window.
std::optional<std::string> CanonicalKeyName(std::string_view name);

}  // namespace engine::render
