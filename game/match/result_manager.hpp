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
    /// The player's place (0 = winner). Throws std::logic_error while the player has none.
    [[nodiscard]] int GetGodPlace() const;
    /// The player has place 0; false while the player has no place.
    [[nodiscard]] bool GodWin() const;
    /// The reward chest of the player's place (GameParams.RatingRewards by place), nullptr while
    /// the player has no place. Throws std::out_of_range when the list does not reach the place.
    [[nodiscard]] const core::Data::Static::Chest::ChestStaticData* GetGodReward() const;
    /// The rating list: the best RatingSize places recorded, best first, the player's own entry
    /// last when it is not among them.
    [[nodiscard]] std::vector<Data::PlaceData> GetRating() const;
};

}  // namespace vinto::game
