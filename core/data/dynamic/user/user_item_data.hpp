#pragma once

#include <string>

#include "core/data/static/chest/chest_part_item_type.hpp"

namespace vinto::core::Data::Static {
class BaseStaticData;
}

namespace vinto::core::Data::Dynamic::User {

/// One countable item: an inventory entry, a price line or a granted reward. A plain value.
struct UserItemData {
    Static::Chest::ChestPartItemType Type = Static::Chest::ChestPartItemType::Resource;
    std::string Ident;
    int Amount = 0;

    /// `Amount` as decimal text.
    [[nodiscard]] std::string StringAmount() const { return std::to_string(Amount); }
    /// The registry catalogue's record the item names: the resource for `Resource`, the chest
    /// for `Chest`; none for `Social` and for an identifier the catalogue lacks.
    [[nodiscard]] const Static::BaseStaticData* BaseStaticData() const;

    bool operator==(const UserItemData&) const = default;
};

}  // namespace vinto::core::Data::Dynamic::User
