#pragma once

#include "core/managers/generic_game_manager.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"

namespace vinto::game {

/// The game's registry: the framework's core stage, then the game's own managers.
class GM : public core::Managers::Generic::GameManager<GameStaticDataContainer,
                                                       GameDynamicDataContainer> {
  public:
    engine::Routine Instantiate() override;
};

}  // namespace vinto::game
