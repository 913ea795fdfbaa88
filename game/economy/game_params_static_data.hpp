#pragma once

#include <vector>

#include "core/data/static/chest/chest_static_data.hpp"
#include "core/data/static/resource_static_data.hpp"
#include "game/economy/skin_filter_by_attempts_count.hpp"

namespace vinto::game {

/// The game's tuning knobs. "Attempts" is the number of matches the player has finished. Only
/// CurrentSkinsFilterByAttemptsCount changes after loading (the catalogue's after-load hook and
/// remote configuration set it); everything else is read-only designer data.
struct GameParamsStaticData {
    /// Bots in a match, indexed by attempts; later matches use the last entry. Never empty.
    std::vector<int> BotsCount{20};
    int MinAttemptsCountToStartUpdateBotDifficultCount = 5;
    /// Initial bot difficulty counters, one per difficulty (Easy, Normal, Hard).
    std::vector<int> BotDifficultCount{-1, 0, 0};
    int BotCountOnWin = 3;
    int BotCountOnLose = 2;
    int RatingSize = 10;
    /// The reward chest of each place, place 0 (the winner) first.
    std::vector<const core::Data::Static::Chest::ChestStaticData*> RatingRewards;
    int ExtraRatingRewardCount = 2;
    int MinAttemptsCountToShowAds = 2;
    int InterstialFirstSessionDelay = 40;  ///< seconds after the player's first start
    int MinAttemptsCountToShowRateUs = 20;
    int RateUsDelay = 86400;  ///< seconds
    const core::Data::Static::ResourceStaticData* BaseSkin = nullptr;
    const core::Data::Static::ResourceStaticData* BaseTextSkin = nullptr;
    int ProgressStepsCount = 10;  ///< attempts per progress step; never 0
    int MinAttemptsCountToStartShowPunchBooster = 3;
    int MinAttemptsCountToStartShowJumpBooster = 3;
    int MinAttemptsCountToShowOffer = 6;
    const core::Data::Static::Chest::ChestStaticData* OfferChest = nullptr;
    std::vector<SkinFilterByAttemptsCount> DefaultSkinsFilterByAttemptsCountAndroid;
    std::vector<SkinFilterByAttemptsCount> DefaultSkinsFilterByAttemptsCountIos;
    /// The skin schedule in force; not designer data.
    std::vector<SkinFilterByAttemptsCount> CurrentSkinsFilterByAttemptsCount;

    /// The last entry of BotsCount.
    [[nodiscard]] int MaxBotsCount() const;
    /// BotsCount[attempt] while the list reaches that far, MaxBotsCount() after.
    [[nodiscard]] int GetBostCountByAttempt(int attempt) const;
};

}  // namespace vinto::game
