#pragma once

#include <array>
#include <cstdint>

namespace vinto::game::Level {

/// How well a bot drives. The values index the player's bot difficulty counters, which are
/// stored, so they never change.
enum class BotDifficult : std::int32_t {
    Easy = 0,
    Normal = 1,
    Hard = 2,
};

/// Every difficulty, in enumeration order.
inline constexpr std::array<BotDifficult, 3> BOT_DIFFICULTS{
    BotDifficult::Easy, BotDifficult::Normal, BotDifficult::Hard};

}  // namespace vinto::game::Level
