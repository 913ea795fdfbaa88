/*
 * Keeps the opening and draw counters of chests in one list that is searched linearly by
 * identifier. The overloads taking static chest records reduce them to identifier strings and
 * forward to the string overloads, so the lookup rules live in one place. Reads go through a
 * lookup that may find nothing and then answer 0; changes go through one that appends the missing
 * entry, update it and raise the change event last.
 */
#include "core/data/dynamic/chest/chests_data_container.hpp"

#include "core/data/static/chest/chest_static_data.hpp"
#include "core/utils/saturating.hpp"
#include "core/utils/time_utils.hpp"

namespace vinto::core::Data::Dynamic::Chest {

const ChestData* ChestsDataContainer::Find(std::string_view chestIdent) const {
    for (const auto& chest : _chests)
        if (chest.Ident == chestIdent)
            return &chest;
    return nullptr;
}

// The reference points into `_chests`, so a later creation or a load can invalidate it; use it at
// once and don't store it.
ChestData& ChestsDataContainer::FindOrCreate(std::string_view chestIdent) {
    for (auto& chest : _chests)
        if (chest.Ident == chestIdent)
            return chest;
    ChestData created;
    created.Ident = std::string(chestIdent);
    return _chests.emplace_back(std::move(created));
}

int ChestsDataContainer::GetChestCounts(std::string_view chestIdent) const {
    const ChestData* chest = Find(chestIdent);
    return chest ? chest->Count : 0;
}

int ChestsDataContainer::GetChestTries(std::string_view chestIdent) const {
    const ChestData* chest = Find(chestIdent);
    return chest ? chest->Tries : 0;
}

std::uint32_t ChestsDataContainer::GetChestLastUpdateTime(std::string_view chestIdent) const {
    const ChestData* chest = Find(chestIdent);
    return chest ? chest->LastUpdateTime : 0;
}

int ChestsDataContainer::GetChestPartCounts(std::string_view chestIdent,
                                            std::string_view partIdent) const {
    const ChestData* chest = Find(chestIdent);
    if (!chest)
        return 0;
    for (const auto& part : chest->partsCounts)
        if (part.Ident == partIdent)
            return part.Count;
    return 0;
}

void ChestsDataContainer::IncreaseChest(std::string_view chestIdent) {
    ChestData& chest = FindOrCreate(chestIdent);
    chest.Tries = Utils::SaturatingAdd(chest.Tries, 1);
    chest.Count = Utils::SaturatingAdd(chest.Count, 1);
    chest.LastUpdateTime = Utils::TimeUtils::EpochNow();
    // Raised after all three fields are set, so a listener that saves sees a complete opening.
    // `chest` is not used afterwards, as a listener may change the list.
    ChestsDataChangedEvent.Invoke();
}

// Leaves `Tries`, `Count` and `LastUpdateTime` alone: a first draw of "Resource_Coins" from an
// unknown chest creates the chest with 0 openings, appends the counter at 0 and raises it to 1.
void ChestsDataContainer::IncreaseChestPartCount(std::string_view chestIdent,
                                                 std::string_view partIdent) {
    ChestData& chest = FindOrCreate(chestIdent);
    ChestPartCountData* counter = nullptr;
    for (auto& part : chest.partsCounts) {
        if (part.Ident == partIdent) {
            counter = &part;
            break;
        }
    }
    if (!counter) {
        ChestPartCountData created;
        created.Ident = std::string(partIdent);
        // The pointer is taken from the stored element after the append, so the increment below
        // reaches the list and not the moved-from local.
        counter = &chest.partsCounts.emplace_back(std::move(created));
    }
    counter->Count = Utils::SaturatingAdd(counter->Count, 1);
    ChestsDataChangedEvent.Invoke();
}

int ChestsDataContainer::GetChestCounts(const ChestStaticData& chest) const {
    return GetChestCounts(chest.Ident);
}

int ChestsDataContainer::GetChestTries(const ChestStaticData& chest) const {
    return GetChestTries(chest.Ident);
}

std::uint32_t ChestsDataContainer::GetChestLastUpdateTime(const ChestStaticData& chest) const {
    return GetChestLastUpdateTime(chest.Ident);
}

int ChestsDataContainer::GetChestPartCounts(const ChestStaticData& chest,
                                            const ChestPartItem& chestPartItem) const {
    return GetChestPartCounts(chest.Ident, PartIdent(chestPartItem.Type, chestPartItem.Ident));
}

void ChestsDataContainer::IncreaseChest(const ChestStaticData& chest) {
    IncreaseChest(chest.Ident);
}

void ChestsDataContainer::IncreaseChestPartCount(const ChestStaticData& chest,
                                                 const ChestPartItem& chestPartItem) {
    IncreaseChestPartCount(chest.Ident, PartIdent(chestPartItem.Type, chestPartItem.Ident));
}

void ChestsDataContainer::WriteJson(Json& object) const {
    // Starting from an explicit array makes an empty list serialise as `[]`; a default Json value
    // would be null, which reading rejects.
    Json chests = Json::array();
    for (const auto& chest : _chests)
        chests.push_back(ToJson(chest));
    object["_chests"] = std::move(chests);
}

// The whole list is parsed before `_chests` is assigned, so an exception midway leaves the old
// state. Entries with the same identifier are not merged; lookups use the first.
void ChestsDataContainer::ReadJson(const Json& object) {
    JsonFields::Assign(
        _chests, JsonFields::ReadObjectArray<ChestData>(object, "_chests", ChestDataFromJson));
}

}  // namespace vinto::core::Data::Dynamic::Chest
