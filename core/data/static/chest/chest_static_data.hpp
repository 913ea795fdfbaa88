#pragma once

#include <string>
#include <vector>

#include "core/data/dynamic/user/user_item_data.hpp"
#include "core/data/static/base_static_data.hpp"
#include "core/data/static/chest/chest_part_item.hpp"

namespace vinto::core::Data::Static::Chest {

/// A bundle the game grants: what opening it costs (`Price`; a `Social` entry marks a store
/// product), a cooldown after each opening and its reward entries in designer order. Keys and
/// paths are formed with "Chests".
class ChestStaticData : public BaseStaticData {
  public:
    using BaseStaticData::BaseStaticData;

    /// Cooldown after an opening, in seconds; 0 means none.
    float PeriodForCollect = 0.0f;
    std::vector<Dynamic::User::UserItemData> Price;
    std::vector<ChestPartItem> Items;

    [[nodiscard]] std::string GetTemplateSubFolderName() const override { return "Chests"; }

    /// The constant and the random entries of `Items`, in designer order. Both lists are built
    /// together on the first access of either and never rebuilt; they point into `Items`.
    [[nodiscard]] const std::vector<const ChestPartItem*>& ConstantReward() const;
    [[nodiscard]] const std::vector<const ChestPartItem*>& RandomReward() const;

    /// A store product's price text from the shop; otherwise each price entry's amount followed
    /// by the name of the record it names, run together ("100Resources.Coins.Name"); "" when free.
    [[nodiscard]] std::string GetStringPrice() const;

  private:
    // Copies of a chest split their own Items, never the original's.
    struct RewardSplit {
        RewardSplit() = default;
        RewardSplit(const RewardSplit&) {}
        RewardSplit& operator=(const RewardSplit&) {
            *this = RewardSplit();
            return *this;
        }
        RewardSplit(RewardSplit&&) = default;
        RewardSplit& operator=(RewardSplit&&) = default;

        bool built = false;
        std::vector<const ChestPartItem*> constant;
        std::vector<const ChestPartItem*> random;
    };
    const RewardSplit& Split() const;

    mutable RewardSplit _split;
};

}  // namespace vinto::core::Data::Static::Chest
