#pragma once

#include "core/ui/simple_list/simple_list_item.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/tween.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace vinto::game::Data {
struct PlaceData;
}

namespace vinto::game::Ui {

/// One line of the rating list, showing a PlaceData: "Place" (#1, #2, #3 in gold, silver and
/// bronze, then the bare number), "Name" and "Reward.Amount" (the first item of the place's
/// reward chest). The player's own line has a green name on a green ground, pulses in scale
/// without end and
/// shows its reward multiplied by ExtraRatingRewardCount + 1 once the extra reward was taken,
/// following the match data's OnExtraRewardedChanged for as long as the cell lives.
class PlaceItem : public core::Utils::SimpleList::SimpleListItem {
  public:
    void Awake() override;
    void OnDestroy() override;

  protected:
    void UpdateInternal() override;

  private:
    void UpdateReward();
    void FollowExtraReward();
    void StopFollowingExtraReward();

    engine::ui::Text* _place = nullptr;
    engine::ui::Text* _name = nullptr;
    engine::ui::Text* _reward = nullptr;
    engine::ui::Image* _row = nullptr;
    engine::Color _ownRowColor;
    engine::Color _ownPlaceColor;
    engine::Color _ownNameColor;
    engine::tween::Tween _pulse;
    engine::SubscriptionId _extraRewardSubscription = 0;
};

}  // namespace vinto::game::Ui
