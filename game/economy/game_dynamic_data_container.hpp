#pragma once

#include "core/data/dynamic/dynamic_data_container.hpp"

namespace vinto::game {

/// The game's player records. Still to come.
class GameDynamicDataContainer : public core::Data::Dynamic::DynamicDataContainer {};

}  // namespace vinto::game
