/*
 * Divides a chest's reward entries into constant and random ones and builds the text of its price.
 * The split is made on first use from const methods, kept in a mutable member and shared by both
 * reward accessors. A single Social entry hands the whole price text over to the shop manager.
 */
#include "core/data/static/chest/chest_static_data.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/data/static/static_data_container.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/shop/shop_manager.hpp"

namespace vinto::core::Data::Static::Chest {

// The lists hold addresses of elements of Items, so Items must be complete before the first call;
// a later insertion could reallocate it and leave them dangling.
const ChestStaticData::RewardSplit& ChestStaticData::Split() const {
    if (!_split.built) {
        for (const ChestPartItem& item : Items)
            (item.IsConstantReward() ? _split.constant : _split.random).push_back(&item);
        _split.built = true;
    }
    return _split;
}

const std::vector<const ChestPartItem*>& ChestStaticData::ConstantReward() const {
    return Split().constant;
}

const std::vector<const ChestPartItem*>& ChestStaticData::RandomReward() const {
    return Split().random;
}

std::string ChestStaticData::GetStringPrice() const {
    const bool storeProduct = std::any_of(Price.begin(), Price.end(), [](const auto& item) {
        return item.Type == ChestPartItemType::Social;
    });
    if (storeProduct) {
        auto* registry = Managers::GameManager::instance();
        if (!registry)
            throw std::logic_error("a store price needs the manager registry");
        return registry->GetManager<Managers::Shop::ShopManager>()->GetProductStringPrice(*this);
    }
    std::string text;
    for (const auto& item : Price) {
        text += item.StringAmount();
        // Without a catalogue, or when the identifier finds no record, the entry contributes only
        // its amount.
        const BaseStaticData* record = nullptr;
        if (const StaticDataContainer* catalogue = Catalogue()) {
            record =
                item.Type == ChestPartItemType::Chest
                    ? static_cast<const BaseStaticData*>(catalogue->GetChestByIdent(item.Ident))
                    : catalogue->GetResourceByIdent(item.Ident);
        }
        if (record)
            text += record->Name();
    }
    return text;
}

}  // namespace vinto::core::Data::Static::Chest
