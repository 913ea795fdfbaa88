#pragma once

#include <limits>

namespace vinto::core::Utils {

/// `value + delta`, held at the ends of int instead of wrapping. The counters a match raises
/// (attempts, the level, chest openings) are stored for the life of a player's record; one that
/// reached the largest int must stay there, never turn negative or back to 0.
[[nodiscard]] constexpr int SaturatingAdd(int value, int delta) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    if (delta > 0 && value > kMax - delta)
        return kMax;
    if (delta < 0 && value < kMin - delta)
        return kMin;
    return value + delta;
}

}  // namespace vinto::core::Utils
