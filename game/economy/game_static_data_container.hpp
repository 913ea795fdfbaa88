#pragma once

#include "core/data/static/static_data_container.hpp"

namespace vinto::game {

/// The game's catalogue: parameters, shop, floors, levels and areas. Still to come.
class GameStaticDataContainer : public core::Data::Static::StaticDataContainer {};

}  // namespace vinto::game
