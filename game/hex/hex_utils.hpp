#pragma once

#include <glm/vec2.hpp>

#include "engine/core/math.hpp"

namespace vinto::game::HexUtils {

/// Offset-layout (column, row) tiles: odd rows shifted half a tile along x, rows 1.5 apart.
/// Tiles are pointy-top with an outer radius of 1, the same size the axial Hex uses.
class HexUtils {
  public:
    static constexpr float gap = 0.0f;
    static constexpr float hexWidth = gap + 1.732f;
    static constexpr float hexHeight = gap + 2.0f;

    /// World position (height 0) of the tile at `point` = (column, row).
    [[nodiscard]] static engine::Vec3 GetWorld(engine::Vec2 point);
    /// The (column, row) of the tile whose centre is nearest to `world` (height ignored): the
    /// inverse of GetWorld for whole-numbered tiles.
    [[nodiscard]] static glm::ivec2 GetHex(engine::Vec3 world);
};

}  // namespace vinto::game::HexUtils
