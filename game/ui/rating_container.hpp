#pragma once

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Utils::SimpleList {
class SimpleList;
}

namespace vinto::game::Ui {

/// The result window's rating list: while enabled it follows the match's places and gives its
/// child list "List" (a SimpleList of PlaceItem cells) a fresh ResultManager::GetRating() on
/// every new place, so the list grows as bots keep falling after the player's loss.
class RatingContainer : public engine::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void UpdateList();

    core::Utils::SimpleList::SimpleList* _list = nullptr;
    engine::SubscriptionId _placesSubscription = 0;
};

}  // namespace vinto::game::Ui
