/*
 * Answers who won, what the player earned and what the rating list shows, by reading the places in
 * TempDataContainer afresh on each call. The player's entry is found by its IsGod flag, and the
 * other player questions build on that lookup. GetRating relies on places being recorded from
 * worst to best, with the winner last.
 */
#include "game/match/result_manager.hpp"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "core/managers/game_manager.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"

namespace vinto::game {
namespace {

core::Managers::GameManager& Registry() {
    return *core::Managers::GameManager::instance();
}

const TempDataContainer& Temp() {
    return Registry().GetManager<GameDynamicDataContainer>()->Temp;
}

const GameParamsStaticData& Params() {
    return Registry().GetManager<GameStaticDataContainer>()->GameParams;
}

}  // namespace

// The pointer leads into the live Places list, so do not keep it across a change to that list.
const Data::PlaceData* ResultManager::GetGodPlaceData() const {
    const auto& places = Temp().Places;
    const auto found = std::find_if(places.begin(), places.end(),
                                    [](const Data::PlaceData& p) { return p.IsGod; });
    return found == places.end() ? nullptr : &*found;
}

int ResultManager::GetGodPlace() const {
    const Data::PlaceData* god = GetGodPlaceData();
    if (!god)
        throw std::logic_error("ResultManager: the player has no place yet");
    return god->Place;
}

bool ResultManager::GodWin() const {
    const Data::PlaceData* god = GetGodPlaceData();
    return god && god->Place == 0;
}

const core::Data::Static::Chest::ChestStaticData* ResultManager::GetGodReward() const {
    const Data::PlaceData* god = GetGodPlaceData();
    if (!god)
        return nullptr;
    // The place is used directly as the index, so the winner's chest comes first in the list.
    return Params().RatingRewards.at(static_cast<std::size_t>(god->Place));
}

std::vector<Data::PlaceData> ResultManager::GetRating() const {
    const auto& places = Temp().Places;
    const std::size_t size = static_cast<std::size_t>(std::max(0, Params().RatingSize));
    std::vector<Data::PlaceData> rating;
    if (places.size() < size) {
        rating = places;
    } else {
        // Example with RatingSize 3 and places 7 down to 0 recorded: the tail is 2, 1, 0. If the
        // player came 5th, that entry goes in front, giving 5, 2, 1, 0, and the reversal below
        // yields 0, 1, 2, 5, one row more than RatingSize.
        const auto best = places.end() - static_cast<std::ptrdiff_t>(size);
        const bool godAmongBest =
            std::any_of(best, places.end(), [](const Data::PlaceData& p) { return p.IsGod; });
        if (!godAmongBest)
            if (const Data::PlaceData* god = GetGodPlaceData())
                rating.push_back(*god);
        rating.insert(rating.end(), best, places.end());
    }
    std::reverse(rating.begin(), rating.end());
    return rating;
}

}  // namespace vinto::game
