#pragma once

#include <vector>

#include "core/data/static/base_static_data.hpp"
#include "engine/core/math.hpp"

namespace vinto::game::Data {

/// The layout of one floor: the axial positions (q, r) of its tiles, in build order. Positions
/// are authored as numbers; the floor rounds each to the nearest tile.
class FloorFormConfig : public core::Data::Static::BaseStaticData {
  public:
    using BaseStaticData::BaseStaticData;

    std::vector<engine::Vec2> Positions;
};

}  // namespace vinto::game::Data
