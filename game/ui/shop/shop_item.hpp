#pragma once

#include "core/ui/simple_list/simple_list_item.hpp"
#include "engine/core/event.hpp"

namespace vinto::game::Ui::Shop {

/// One cell of the shop, showing a skin (a ResourceStaticData). "Locked" shows while the player
/// does not own the skin, "Unlocked" while they do; an owned skin's "Icon" shows its icon and
/// "Selected" marks the skin being worn. A locked cell leaves "Icon" and "Selected" as they
/// were. While enabled the cell follows the player record and its own button (on the cell's
/// root): a click wears an owned skin and does nothing for a locked one.
class ShopItem : public core::Utils::SimpleList::SimpleListItem {
  public:
    void OnEnable() override;
    void OnDisable() override;

    void OnClick();

  protected:
    void UpdateInternal() override;

  private:
    void SetChildActive(const char* name, bool active);

    engine::SubscriptionId _clickSubscription = 0;
    engine::SubscriptionId _godSubscription = 0;
};

}  // namespace vinto::game::Ui::Shop
