#pragma once

#include <cstdint>

namespace vinto::game::Level {

/// The base colour of a floor; every tile of the floor takes a shade of it. The values index the
/// tile palette and are written in the designer catalogue, so they never change.
enum class CellColor : std::int32_t {
    Yellow = 0,
    Violet = 1,
    Blue = 2,
    Green = 3,
    Red = 4,
};

}  // namespace vinto::game::Level
