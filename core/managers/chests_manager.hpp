#pragma once

#include <optional>
#include <vector>

#include "core/data/dynamic/user/user_item_data.hpp"
#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Data::Static::Chest {
class ChestStaticData;
struct ChestPartItem;
}  // namespace vinto::core::Data::Static::Chest

namespace vinto::core::Data::Dynamic::User {
class UserData;
}

namespace vinto::core::Managers {

/// Opens chests for the player: checks the price, draws the rewards (constant ones always, at
/// most one random one by weight formula), charges, grants and records the opening. Every grant
/// of the game goes through AddChestToUser. Holds no state of its own: the opening and draw
/// counters live in the dynamic data container's chest state, reached through the registry.
/// A chest that contains itself, directly or through other chests, more than
/// MAX_NESTING levels deep, or names a chest the catalogue lacks, is refused with a logged
/// error (nothing is drawn from it). Main thread only.
class ChestsManager : public engine::Component, public IBaseManager {
  public:
    using ChestStaticData = Data::Static::Chest::ChestStaticData;
    using ChestPartItem = Data::Static::Chest::ChestPartItem;
    using UserData = Data::Dynamic::User::UserData;
    using Items = std::vector<Data::Dynamic::User::UserItemData>;

    /// Nested chest levels an opening may expand.
    static constexpr int MAX_NESTING = 32;

    /// Raised after every AddChestToUser that got past the price check.
    engine::Event<> onUpdated;

    /// The chest was opened at least once.
    [[nodiscard]] bool GetChestWasOpen(const ChestStaticData& chest) const;
    /// Seconds until the cooldown ends: 0 when never opened, never negative.
    [[nodiscard]] double GetChestRemainTime(const ChestStaticData& chest) const;
    /// The player can pay and the cooldown is over (or the chest has none).
    [[nodiscard]] bool CanOpenChest(const ChestStaticData& chest, const UserData& user) const;
    /// What the player lacks to pay for the chest.
    [[nodiscard]] Items NeedToOpenChest(const ChestStaticData& chest, const UserData& user) const;

    /// Opens the chest for the player and returns what was granted; none, with nothing changed,
    /// when the player cannot pay. The cooldown is not checked (callers check CanOpenChest).
    /// When nothing could be drawn from a chest that has entries, a warning window is shown and
    /// nothing is charged, granted or recorded.
    std::optional<Items> AddChestToUser(const ChestStaticData& chest, UserData& user);
    /// The same as ExpandChest.
    Items ExpandChestFull(const ChestStaticData& chest, const UserData& user);
    /// Draws the chest's rewards, nested chests expanded, without charging or granting (the
    /// draw counters of random rewards do rise). Empty when the chest is refused.
    Items ExpandChest(const ChestStaticData& chest, const UserData& user);
    /// A reward can take part in a draw: it is not a chest, or it is a chest that leads,
    /// directly or through further chests, to a reward that is not a chest.
    [[nodiscard]] bool CanOpenChestPart(const ChestPartItem& chestPartItem,
                                        const UserData& user) const;
    /// Appends the reward with an amount drawn from [MinAmount, MaxAmount) (MinAmount when equal).
    void AddChestPartItemToResuts(Items& result, const ChestPartItem& chestPartItem);

  private:
    struct Expansion;
    Items Expand(const ChestStaticData& chest, const UserData& user, Expansion& expansion);
    const ChestPartItem* DrawRandomReward(const ChestStaticData& chest, const UserData& user);
    void ShowMaintenanceWarning();
};

}  // namespace vinto::core::Managers
