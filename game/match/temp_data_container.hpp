#pragma once

#include <string>
#include <vector>

#include "core/data/static/resource_static_data.hpp"
#include "engine/core/event.hpp"
#include "game/match/place_data.hpp"

namespace vinto::game {

/// Per-run match data, never saved: start positions given out, bot skins and difficulty counters
/// of this match, and the places recorded so far. One instance lives in the game's dynamic data
/// container for the whole run; the match director resets its match parts at every scene set-up.
class TempDataContainer {
  public:
    TempDataContainer() = default;
    TempDataContainer(const TempDataContainer&) = delete;
    TempDataContainer& operator=(const TempDataContainer&) = delete;

    /// Raised after every added place.
    engine::Event<> OnPlacesChanged;
    /// Raised when ExtraRewarded changes.
    engine::Event<> OnExtraRewardedChanged;

    std::vector<std::string> BusyPositions;
    std::vector<const core::Data::Static::ResourceStaticData*> BotSkins;
    std::vector<int> BotDifficultCount;
    /// Players in this match (bots + 1).
    int PlacesCount = 20;
    /// In the order recorded: the first to fall first, the winner last.
    std::vector<Data::PlaceData> Places;
    /// The one-time offer was shown in this run.
    bool OfferShowed = false;

    /// Gives the entry the next place from the back (PlacesCount - recorded - 1), appends it and
    /// raises OnPlacesChanged.
    void AddPlace(Data::PlaceData place);

    /// The player took the rewarded-video bonus of this match.
    [[nodiscard]] bool ExtraRewarded() const { return _extraRewarded; }
    void SetExtraRewarded(bool value);

  private:
    bool _extraRewarded = false;
};

}  // namespace vinto::game
