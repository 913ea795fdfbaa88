/*
 * Keeps the player's name and a flat list of items, and answers ownership questions from that
 * list. Lookups scan it linearly by type and identifier, and a missing entry counts as an amount
 * of 0. Additions, removals and grants all end in AddItemAmount, which alone decides whether an
 * entry is created, changed or erased. Loading bypasses these operations: ReadJson replaces the
 * fields directly and raises no event.
 */
#include "core/data/dynamic/user/user_data.hpp"

#include <algorithm>
#include <limits>

#include "core/data/dynamic/user/user_item_data_json.hpp"
#include "core/data/static/resource_static_data.hpp"
#include "engine/core/log.hpp"

namespace vinto::core::Data::Dynamic::User {
namespace {

// Takes sums made in 64 bits and stops them at the int limits: 2147483647 + 1 stays 2147483647 and
// does not wrap to a negative amount.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

void UserData::SetName(const std::string& name) {
    if (_name == name)
        return;
    // The name is stored before either event, so listeners of both already read the new one from
    // Name().
    _name = name;
    OnUserNameChangedEvent(name);
    UserDataChangedEvent.Invoke();
}

void UserData::OnUserNameChangedEvent(const std::string& newName) {
    if (UserNameChangedEvent.HasListeners())
        UserNameChangedEvent.Invoke(newName);
}

// The pointer leads into `_items`, so adding or erasing entries can invalidate it; use it at once
// and do not keep it.
const UserItemData* UserData::Find(ItemType type, std::string_view ident) const {
    for (const auto& item : _items)
        if (item.Type == type && item.Ident == ident)
            return &item;
    return nullptr;
}

int UserData::GetItemAmount(ItemType type, std::string_view ident) const {
    const UserItemData* item = Find(type, ident);
    return item ? item->Amount : 0;
}

int UserData::GetResourceAmount(std::string_view resourceIdent) const {
    return GetItemAmount(ItemType::Resource, resourceIdent);
}

bool UserData::HasItem(ItemType type, std::string_view ident, std::uint32_t amount) const {
    // Both sides are widened to 64 bits because `amount` may exceed the int range: 3000000000 cast
    // to int would be negative and count as owned.
    return static_cast<std::int64_t>(GetItemAmount(type, ident)) >=
           static_cast<std::int64_t>(amount);
}

// An item with an amount of 0 is satisfied even without an entry.
bool UserData::HasItem(const UserItemData& item) const {
    return GetItemAmount(item.Type, item.Ident) >= item.Amount;
}

bool UserData::HasItem(const Static::ResourceStaticData& resource, std::uint32_t amount) const {
    return HasItem(ItemType::Resource, resource.Ident, amount);
}

bool UserData::HasItems(const std::vector<UserItemData>& items) const {
    return std::all_of(items.begin(), items.end(),
                       [this](const UserItemData& item) { return HasItem(item); });
}

// Each line is compared with the full stock, as in HasItems. With 3 owned, a need of 10 gives 7,
// and the same line listed twice gives 7 twice.
std::vector<UserItemData> UserData::NeedItems(const std::vector<UserItemData>& items) const {
    std::vector<UserItemData> needed;
    for (const auto& item : items) {
        if (HasItem(item))
            continue;
        const std::int64_t shortfall =
            static_cast<std::int64_t>(item.Amount) - GetItemAmount(item.Type, item.Ident);
        needed.push_back({item.Type, item.Ident, ClampToInt(shortfall)});
    }
    return needed;
}

std::vector<UserItemData> UserData::GetItems(ItemType type, std::string_view subType) const {
    std::vector<UserItemData> items;
    for (const auto& item : _items) {
        if (item.Type != type)
            continue;
        const Static::BaseStaticData* record = item.BaseStaticData();
        // BaseStaticData() gives no record for Social items, so they never appear in the result,
        // whatever `subType` is.
        if (record && record->Type == subType)
            items.push_back(item);
    }
    return items;
}

void UserData::AddItemAmount(const Static::ResourceStaticData& resource, int deltaAmount) {
    AddItemAmount(ItemType::Resource, resource.Ident, deltaAmount);
}

void UserData::AddItemAmount(ItemType type, std::string_view ident, int deltaAmount) {
    auto it = std::find_if(_items.begin(), _items.end(), [&](const UserItemData& item) {
        return item.Type == type && item.Ident == ident;
    });
    // A missing entry starts at 0 so that one rule serves both cases. If the delta is 0 or more it
    // stays; if negative, the new entry is erased again below.
    if (it == _items.end())
        it = _items.insert(_items.end(), UserItemData{type, std::string(ident), 0});
    // Widened first, because negating the smallest int would overflow. With 5 owned, a delta of -3
    // leaves 2, since 5 > 3; a delta of -5 fails 5 > 5 and erases the entry.
    const std::int64_t delta = deltaAmount;
    if (delta >= 0 || it->Amount > -delta)
        it->Amount = ClampToInt(it->Amount + delta);
    else
        _items.erase(it);
    UserDataChangedEvent.Invoke();
}

// Unlike AddItemAmount, setting 0 keeps the entry, or appends one when there is none.
void UserData::SetItemAmount(ItemType type, std::string_view ident, int amount) {
    for (auto& item : _items) {
        if (item.Type != type || item.Ident != ident)
            continue;
        if (item.Amount == amount)
            return;
        item.Amount = amount;
        UserDataChangedEvent.Invoke();
        return;
    }
    _items.push_back(UserItemData{type, std::string(ident), amount});
    UserDataChangedEvent.Invoke();
}

void UserData::SetResourceAmount(std::string_view resourceIdent, int amount) {
    SetItemAmount(ItemType::Resource, resourceIdent, amount);
}

void UserData::AddItems(const std::vector<UserItemData>& items) {
    for (const auto& item : items)
        AddItemAmount(item.Type, item.Ident, item.Amount);
}

// The list must not be the one returned by Items(), because erasing entries would invalidate this
// loop.
void UserData::RemoveItems(const std::vector<UserItemData>& items) {
    for (const auto& item : items)
        AddItemAmount(item.Type, item.Ident,
                      item.Amount == std::numeric_limits<int>::min()
                          ? std::numeric_limits<int>::max()
                          : -item.Amount);
}

void UserData::WriteJson(Json& object) const {
    Json items = Json::array();
    for (const auto& item : _items)
        items.push_back(ToJson(item));
    // Json keeps insertion order, so `_items` is written ahead of `_name`. The statistics are left
    // out.
    object["_items"] = std::move(items);
    object["_name"] = _name;
}

void UserData::ReadJson(const Json& object) {
    // Both members are read into locals before anything is assigned: a `_name` of the wrong type
    // throws while `_items` is still untouched.
    auto items = JsonFields::ReadObjectArray<UserItemData>(object, "_items", UserItemDataFromJson);
    auto name = JsonFields::ReadString(object, "_name");
    // No operation leaves a negative amount behind: a removal to 0 or below removes the entry.
    // A stored one is removed the same way.
    if (items)
        std::erase_if(*items, [](const UserItemData& item) {
            // A stored 0 is kept, as SetItemAmount can produce such an entry.
            if (item.Amount >= 0)
                return false;
            engine::log::Warning("Stored inventory entry " +
                                 std::string(Static::Chest::ToString(item.Type)) + " '" +
                                 item.Ident + "' had the amount " + std::to_string(item.Amount) +
                                 ", which it can never have; removed");
            return true;
        });
    JsonFields::Assign(_items, std::move(items));
    JsonFields::Assign(_name, std::move(name));
}

}  // namespace vinto::core::Data::Dynamic::User
