/*
 * Answers the shop's questions by skin kind; GetPrice builds on GetPriceChest, so both agree on
 * which chest sets the price.
 */
#include "game/economy/shop_data.hpp"

#include <stdexcept>

namespace vinto::game::Data {

const std::vector<const core::Data::Static::ResourceStaticData*>* ShopData::GetSkins(
    SkinType type) const {
    switch (type) {
        case SkinType::Skin:
            return &PlayerSkins;
        case SkinType::TextSkin:
            return &PlayerTextSkins;
    }
    return nullptr;
}

const core::Data::Static::Chest::ChestStaticData* ShopData::GetPriceChest(SkinType type) const {
    switch (type) {
        case SkinType::Skin:
            return PlayerSkinUnlockRandomChest;
        case SkinType::TextSkin:
            return PlayerTextSkinUnlockRandomChest;
    }
    return nullptr;
}

int ShopData::GetPrice(SkinType type) const {
    const auto* chest = GetPriceChest(type);
    // A missing chest is an ordinary case and gives -1, while a chest with no price entry throws
    // below.
    if (!chest)
        return -1;
    return chest->Price.at(0).Amount;
}

const core::Data::Static::ResourceStaticData* ShopData::GetRandomSkin(
    engine::Random& random) const {
    if (PlayerSkins.empty())
        throw std::out_of_range("ShopData.GetRandomSkin: PlayerSkins is empty");
    // The size itself is passed as the upper bound, so the draw relies on Range excluding it:
    // three skins give index 0, 1 or 2.
    return PlayerSkins[static_cast<std::size_t>(
        random.Range(0, static_cast<int>(PlayerSkins.size())))];
}

}  // namespace vinto::game::Data
