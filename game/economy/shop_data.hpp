#pragma once

#include <vector>

#include "core/data/static/base_static_data.hpp"
#include "core/data/static/chest/chest_static_data.hpp"
#include "core/data/static/resource_static_data.hpp"
#include "engine/core/random.hpp"
#include "game/economy/skin_type.hpp"

namespace vinto::game::Data {

/// The shop's designer record: the skins on sale in display order, the chests whose price is a
/// random unlock of each kind, and the free-money chest.
class ShopData : public core::Data::Static::BaseStaticData {
  public:
    using BaseStaticData::BaseStaticData;

    std::vector<const core::Data::Static::ResourceStaticData*> PlayerSkins;
    /// May be none: the shop then offers no random character skin (GetPrice gives -1).
    const core::Data::Static::Chest::ChestStaticData* PlayerSkinUnlockRandomChest = nullptr;
    std::vector<const core::Data::Static::ResourceStaticData*> PlayerTextSkins;
    const core::Data::Static::Chest::ChestStaticData* PlayerTextSkinUnlockRandomChest = nullptr;
    const core::Data::Static::Chest::ChestStaticData* FreeMoneyChest = nullptr;
    /// Whether the main menu shows the shop entry.
    bool IsEnabled = true;

    /// The shop list of a kind; none for a value that is no kind.
    [[nodiscard]] const std::vector<const core::Data::Static::ResourceStaticData*>* GetSkins(
        SkinType type) const;
    /// The random-unlock chest of a kind; none when unassigned or for a value that is no kind.
    [[nodiscard]] const core::Data::Static::Chest::ChestStaticData* GetPriceChest(
        SkinType type) const;
    /// The amount of the first price entry of GetPriceChest(type); -1 without a chest. Throws
    /// std::out_of_range for a chest with an empty price.
    [[nodiscard]] int GetPrice(SkinType type) const;
    /// A uniformly drawn entry of PlayerSkins. Throws std::out_of_range when the list is empty.
    [[nodiscard]] const core::Data::Static::ResourceStaticData* GetRandomSkin(
        engine::Random& random) const;
};

}  // namespace vinto::game::Data
