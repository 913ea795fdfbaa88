#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/dynamic/json_record.hpp"
#include "core/data/dynamic/user/user_item_data.hpp"
#include "core/data/dynamic/user/user_statistic_data.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Data::Static {
class ResourceStaticData;
}

namespace vinto::core::Data::Dynamic::User {

/// The player's record: name and inventory. Exactly one exists, owned by the dynamic data
/// container for the whole run and never replaced, so listeners of its events stay valid.
/// Every change goes through the operations below and raises UserDataChangedEvent after it.
/// The inventory holds at most one entry per (type, identifier), in order of first addition.
/// Main thread only; listeners run inside the changing call and see the new value.
class UserData : public IJsonRecord {
  public:
    using ItemType = Static::Chest::ChestPartItemType;

    UserData() = default;
    ~UserData() override = default;
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    /// Raised after every change made through the operations of the record.
    engine::Event<> UserDataChangedEvent;
    /// Raised with the new name when the name changes, before UserDataChangedEvent.
    engine::Event<const std::string&> UserNameChangedEvent;

    // Name and statistics ------------------------------------------------------------------
    [[nodiscard]] const std::string& Name() const { return _name; }
    /// Stores a different name, raises UserNameChangedEvent and then UserDataChangedEvent;
    /// the current name again does nothing.
    void SetName(const std::string& name);
    [[nodiscard]] UserStatisticData& Statistics() { return _statistics; }
    [[nodiscard]] const UserStatisticData& Statistics() const { return _statistics; }

    // Inventory (identifiers compared as exact strings) ----------------------------------------
    [[nodiscard]] const std::vector<UserItemData>& Items() const { return _items; }
    /// The entry's amount; 0 without an entry.
    [[nodiscard]] int GetItemAmount(ItemType type, std::string_view ident) const;
    [[nodiscard]] int GetResourceAmount(std::string_view resourceIdent) const;
    [[nodiscard]] bool HasItem(ItemType type, std::string_view ident, std::uint32_t amount) const;
    [[nodiscard]] bool HasItem(const UserItemData& item) const;
    /// Owns at least `amount` of the resource (a skin is owned with HasItem(skin, 1)).
    [[nodiscard]] bool HasItem(const Static::ResourceStaticData& resource,
                               std::uint32_t amount) const;
    /// True when every listed item is owned, each checked on its own (duplicates not summed).
    [[nodiscard]] bool HasItems(const std::vector<UserItemData>& items) const;
    /// The shortfall of every listed item the player lacks, in list order.
    [[nodiscard]] std::vector<UserItemData> NeedItems(const std::vector<UserItemData>& items) const;
    /// The entries of `type` whose catalogue record has the category `subType`, in inventory
    /// order; entries the catalogue has no record for are left out.
    [[nodiscard]] std::vector<UserItemData> GetItems(ItemType type, std::string_view subType) const;

    /// Adds `deltaAmount` to the entry (creating it at 0 first). A removal of the whole amount
    /// or more removes the entry instead of going negative. Always raises UserDataChangedEvent.
    /// Sums are kept within the range of int.
    void AddItemAmount(ItemType type, std::string_view ident, int deltaAmount);
    void AddItemAmount(const Static::ResourceStaticData& resource, int deltaAmount);
    /// Sets the entry's amount (appending an entry with any amount when there is none); raises
    /// UserDataChangedEvent unless the entry already had that amount.
    void SetItemAmount(ItemType type, std::string_view ident, int amount);
    void SetResourceAmount(std::string_view resourceIdent, int amount);
    /// AddItemAmount for each item in order (one change event per item).
    void AddItems(const std::vector<UserItemData>& items);
    /// AddItemAmount of the negated amount for each item in order.
    void RemoveItems(const std::vector<UserItemData>& items);

    // Stored form: `_items`, `_name` ---------------------------------------------------------
    void WriteJson(Json& object) const override;
    void ReadJson(const Json& object) override;

  protected:
    /// Raises UserNameChangedEvent with the new name.
    virtual void OnUserNameChangedEvent(const std::string& newName);

  private:
    [[nodiscard]] const UserItemData* Find(ItemType type, std::string_view ident) const;

    UserStatisticData _statistics;
    std::vector<UserItemData> _items;
    std::string _name;
};

}  // namespace vinto::core::Data::Dynamic::User
