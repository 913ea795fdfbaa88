#pragma once

#include "core/ui/simple_list/simple_list_item.hpp"

namespace vinto::game::Ui::Shop {

/// A list cell showing one owned item (a UserItemData): "Icon" shows the icon of the resource or
/// chest it names (left as it is when there is no icon file), "Count" its amount. A cell whose
/// data is anything else shows nothing new.
class UserItemDataRenderer : public core::Utils::SimpleList::SimpleListItem {
  protected:
    void UpdateInternal() override;
};

}  // namespace vinto::game::Ui::Shop
