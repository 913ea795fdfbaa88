#pragma once

#include <string_view>
#include <vector>

#include "core/data/dynamic/chest/chest_data.hpp"
#include "core/data/dynamic/json_record.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Data::Static::Chest {
class ChestStaticData;
struct ChestPartItem;
}  // namespace vinto::core::Data::Static::Chest

namespace vinto::core::Data::Dynamic::Chest {

/// The player's chest state: one ChestData per chest that was ever opened or drawn from, in
/// order of creation, stored as `{"_chests":[...]}`. Reads create nothing; the two Increase
/// operations create the missing entries and raise ChestsDataChangedEvent. Chests are matched by
/// identifier, rewards by part identifier (see PartIdent). Owned by the dynamic data container.
class ChestsDataContainer : public IJsonRecord {
  public:
    ChestsDataContainer() = default;
    ChestsDataContainer(const ChestsDataContainer&) = delete;
    ChestsDataContainer& operator=(const ChestsDataContainer&) = delete;

    /// Raised after every change; the persistence manager saves on it.
    engine::Event<> ChestsDataChangedEvent;

    [[nodiscard]] const std::vector<ChestData>& Chests() const { return _chests; }

    using ChestStaticData = Static::Chest::ChestStaticData;
    using ChestPartItem = Static::Chest::ChestPartItem;

    /// Openings of the chest; 0 when it has no state.
    [[nodiscard]] int GetChestCounts(const ChestStaticData& chest) const;
    [[nodiscard]] int GetChestTries(const ChestStaticData& chest) const;
    /// Epoch seconds of the last opening; 0 when never opened.
    [[nodiscard]] std::uint32_t GetChestLastUpdateTime(const ChestStaticData& chest) const;
    /// How often the reward was drawn from this chest; 0 when never.
    [[nodiscard]] int GetChestPartCounts(const ChestStaticData& chest,
                                         const ChestPartItem& chestPartItem) const;
    void IncreaseChest(const ChestStaticData& chest);
    void IncreaseChestPartCount(const ChestStaticData& chest, const ChestPartItem& chestPartItem);

    // The same by identifier and part identifier.
    [[nodiscard]] int GetChestCounts(std::string_view chestIdent) const;
    [[nodiscard]] int GetChestTries(std::string_view chestIdent) const;
    [[nodiscard]] std::uint32_t GetChestLastUpdateTime(std::string_view chestIdent) const;
    [[nodiscard]] int GetChestPartCounts(std::string_view chestIdent,
                                         std::string_view partIdent) const;

    /// One more opening (`Tries` and `Count` + 1), opened now (whole epoch seconds).
    void IncreaseChest(std::string_view chestIdent);
    /// One more draw of the reward with part identifier `partIdent` from this chest.
    void IncreaseChestPartCount(std::string_view chestIdent, std::string_view partIdent);

    void WriteJson(Json& object) const override;
    void ReadJson(const Json& object) override;

  private:
    [[nodiscard]] const ChestData* Find(std::string_view chestIdent) const;
    ChestData& FindOrCreate(std::string_view chestIdent);

    std::vector<ChestData> _chests;
};

}  // namespace vinto::core::Data::Dynamic::Chest
