#pragma once

#include <string>

#include "core/data/static/chest/chest_part_item_type.hpp"

namespace vinto::core::Data::Static::Chest {

/// What a chest entry grants: `Ident` of a resource or chest of the catalogue and the amount
/// bounds, `MinAmount` included and `MaxAmount` excluded unless the two are equal.
struct ItemData {
    ChestPartItemType Type = ChestPartItemType::Resource;
    std::string Ident;
    int MinAmount = 1;
    int MaxAmount = 1;
};

}  // namespace vinto::core::Data::Static::Chest
