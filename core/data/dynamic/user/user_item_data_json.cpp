/*
 * Converts one item to and from its stored object; UserData uses the pair for its inventory array.
 */
#include "core/data/dynamic/user/user_item_data_json.hpp"

namespace vinto::core::Data::Dynamic::User {

Json ToJson(const UserItemData& item) {
    Json object = Json::object();
    object["Type"] = static_cast<std::int32_t>(item.Type);
    object["Ident"] = item.Ident;
    object["Amount"] = item.Amount;
    return object;
}

UserItemData UserItemDataFromJson(const Json& object) {
    UserItemData item;
    // Assign cannot put an int into the enumeration, so this member is cast by hand; when absent,
    // the default type stays.
    if (auto type = JsonFields::ReadInt(object, "Type"))
        item.Type = static_cast<Static::Chest::ChestPartItemType>(*type);
    JsonFields::Assign(item.Ident, JsonFields::ReadString(object, "Ident"));
    JsonFields::Assign(item.Amount, JsonFields::ReadInt(object, "Amount"));
    return item;
}

}  // namespace vinto::core::Data::Dynamic::User
