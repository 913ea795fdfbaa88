#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/dynamic/json_record.hpp"
#include "core/data/static/chest/chest_part_item_type.hpp"

namespace vinto::core::Data::Dynamic::Chest {

/// How often one random reward of a chest was drawn. `Ident` is the reward's part identifier.
struct ChestPartCountData {
    std::string Ident;
    int Count = 0;
};

/// The opening state of one chest: openings (`Tries` and `Count` rise together), the epoch
/// second of the last opening (0 when never opened) and the draw counters of its random rewards.
struct ChestData {
    std::string Ident;
    int Tries = 0;
    int Count = 0;
    std::uint32_t LastUpdateTime = 0;
    std::vector<ChestPartCountData> partsCounts;
};

/// The part identifier of a reward: its type's name, "_" and its identifier ("Resource_Coins").
/// Two rewards of one chest with the same type and identifier share one counter.
[[nodiscard]] std::string PartIdent(Static::Chest::ChestPartItemType type, std::string_view ident);

/// Stored chest object: `Ident`, `Tries`, `Count`, `LastUpdateTime`, `partsCounts`.
[[nodiscard]] Json ToJson(const ChestData& chest);
/// Throws StoredFormatError for a member of the wrong type; absent members keep the defaults.
[[nodiscard]] ChestData ChestDataFromJson(const Json& object);

}  // namespace vinto::core::Data::Dynamic::Chest
