/*
 * Numbers places from the back as entries are recorded, and notifies listeners when the places or
 * the extra reward change.
 */
#include "game/match/temp_data_container.hpp"

namespace vinto::game {

void TempDataContainer::AddPlace(Data::PlaceData place) {
    // The size is read before the append: with 20 players the first entry gets 20 - 0 - 1 = 19,
    // the twentieth gets 0.
    place.Place = PlacesCount - static_cast<int>(Places.size()) - 1;
    Places.push_back(std::move(place));
    OnPlacesChanged.Invoke();
}

void TempDataContainer::SetExtraRewarded(bool value) {
    // Setting the same value again raises no event.
    if (_extraRewarded == value)
        return;
    _extraRewarded = value;
    OnExtraRewardedChanged.Invoke();
}

}  // namespace vinto::game
