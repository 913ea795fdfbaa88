#pragma once

#include <vector>

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "game/match/place_data.hpp"

namespace vinto::core::Data::Static::Chest {
class ChestStaticData;
}

namespace vinto::game {

/// Questions about the result of the current match, answered from the places recorded in the
/// run's TempDataContainer. Keeps no state of its own.
class ResultManager : public engine::Component, public vinto::core::Managers::IBaseManager {
  public:
    /// The player's entry, or nullptr while the player has no place.
    [[nodiscard]] const Data::PlaceData* GetGodPlaceData() const;
    [[nodiscard]] int GetGodPlace() const;
    [[nodiscard]] bool GodWin() const;
    /// The reward chest of the player's place.
    [[nodiscard]] const core::Data::Static::Chest::ChestStaticData* GetGodReward() const;
    /// The rating list: the best RatingSize places recorded, best first, the player's own entry
    /// last when it is not among them.
    [[nodiscard]] std::vector<Data::PlaceData> GetRating() const;
};

}  // namespace vinto::game
