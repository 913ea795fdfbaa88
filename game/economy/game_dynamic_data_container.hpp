#pragma once

#include "core/data/dynamic/dynamic_data_container.hpp"
#include "game/economy/game_user_data.hpp"
#include "game/match/temp_data_container.hpp"

namespace vinto::game {

/// The game's dynamic data: the framework's parts with the record as a GameUserData, plus the
/// per-run match data `Temp`, which is never saved.
class GameDynamicDataContainer : public core::Data::Dynamic::DynamicDataContainer {
  public:
    GameDynamicDataContainer();

    TempDataContainer Temp;

    [[nodiscard]] GameUserData& God();
    [[nodiscard]] const GameUserData& God() const;

    /// After the framework part: the name "Player" and the registration time (now).
    void FirstInit() override;
    /// After the framework part: base skins and default difficulty counters where unset.
    void Init() override;
};

}  // namespace vinto::game
