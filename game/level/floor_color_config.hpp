#pragma once

#include "core/data/static/base_static_data.hpp"
#include "game/level/cell_color.hpp"

namespace vinto::game::Data {

/// The base colour of all tiles of one floor.
class FloorColorConfig : public core::Data::Static::BaseStaticData {
  public:
    using BaseStaticData::BaseStaticData;

    Level::CellColor CellColor = Level::CellColor::Yellow;
};

}  // namespace vinto::game::Data
