#pragma once

namespace hexfall::test {

/// True in the AddressSanitizer build. Whole-game tests play fewer matches there: that pass looks
/// for memory faults, which a few matches reach as well as thirty, at a tenth of the speed.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace hexfall::test
