#pragma once

#include <cstddef>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Utils::SimpleList {
class SimpleList;
}

namespace vinto::game::Ui {

/// The result window's rating list: while enabled it follows the match's places and gives its
/// child list "List" (a SimpleList of PlaceItem cells) a fresh ResultManager::GetRating() on
/// every new place, so the list grows as bots keep falling after the player's loss. When its own
/// object is a ScrollView (the list its content, a VerticalLayoutGroup), every rebuild scrolls
/// so that the player's own row is in view: in a 21-player match it is the eleventh.
class RatingContainer : public engine::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void UpdateList();
    /// Centres the row at `index` in the view, as far as the list's ends allow.
    void ScrollToRow(std::size_t index);

    core::Utils::SimpleList::SimpleList* _list = nullptr;
    engine::SubscriptionId _placesSubscription = 0;
};

}  // namespace vinto::game::Ui
