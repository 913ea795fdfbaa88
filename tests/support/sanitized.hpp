#pragma once

#include "engine/core/sanitizer.hpp"

namespace hexfall::test {

/// True in the AddressSanitizer build. Whole-game tests play fewer matches there: that pass looks
/// for memory faults, which a few matches reach as well as thirty, at a tenth of the speed.
inline constexpr bool kSanitized = engine::kAddressSanitized;

}  // namespace hexfall::test
