#pragma once

#include "core/data/dynamic/json_record.hpp"
#include "core/data/dynamic/user/user_item_data.hpp"

namespace vinto::core::Data::Dynamic::User {

/// The stored item object: `Type` (the enumeration's integer), `Ident`, `Amount`, in that order.
[[nodiscard]] Json ToJson(const UserItemData& item);
/// An item read from its stored object; absent members keep the defaults (Resource, "", 0).
/// Throws StoredFormatError for a member of the wrong type.
[[nodiscard]] UserItemData UserItemDataFromJson(const Json& object);

}  // namespace vinto::core::Data::Dynamic::User
