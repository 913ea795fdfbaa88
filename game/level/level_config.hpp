#pragma once

#include <string>
#include <vector>

#include "core/data/static/base_static_data.hpp"
#include "game/level/floor_color_config.hpp"
#include "game/level/floor_form_config.hpp"

namespace vinto::game::Data {

/// A stack of floors, floor 0 (the start platform) first: the layout of floor i is
/// FormConfigs[i] and its colour ColorConfigs[i]. The records pointed to belong to the catalogue.
class LevelConfig : public core::Data::Static::BaseStaticData {
  public:
    using BaseStaticData::BaseStaticData;

    /// What players read ("Meadow"): the catalogue's "DisplayName", else the Ident.
    std::string DisplayName;

    std::vector<const FloorFormConfig*> FormConfigs;
    /// At least as long as FormConfigs in designer data.
    std::vector<const FloorColorConfig*> ColorConfigs;
};

}  // namespace vinto::game::Data
