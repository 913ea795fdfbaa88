#pragma once

#include <cstdint>

namespace engine::physics {

/// One bit per object layer (0...31): bit n selects layer n.
using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};

[[nodiscard]] constexpr LayerMask LayerBit(int layer) {
    return LayerMask{1} << layer;
}

/// The project's layers, as the physics settings file names them.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int WATER = 4;
inline constexpr int CELL = 8;  ///< floor tiles
inline constexpr int CHARACTER = 9;
inline constexpr int BOOSTER = 10;
inline constexpr int IGNORE_ALL = 31;  ///< collides with nothing, found by no default query
}  // namespace Layers

/// Layers a query searches when the caller names none.
inline constexpr LayerMask kDefaultQueryLayers = ~LayerBit(Layers::IGNORE_ALL);

/// Whether a query reports trigger colliders; UseGlobal follows
/// PhysicsSettings::queriesHitTriggers.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

}  // namespace engine::physics
