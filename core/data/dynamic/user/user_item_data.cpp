/*
 * Finds the catalogue record behind an item by choosing the lookup that fits its type, anew on
 * each call.
 */
#include "core/data/dynamic/user/user_item_data.hpp"

#include "core/data/static/static_data_container.hpp"
#include "core/managers/game_manager.hpp"

namespace vinto::core::Data::Dynamic::User {

const Static::BaseStaticData* UserItemData::BaseStaticData() const {
    // The registry and its static data container must exist by now, as both are dereferenced
    // directly.
    const auto& catalogue =
        *Managers::GameManager::instance()->GetManager<Static::StaticDataContainer>();
    switch (Type) {
        case Static::Chest::ChestPartItemType::Resource:
            return catalogue.GetResourceByIdent(Ident);
        case Static::Chest::ChestPartItemType::Chest:
            return catalogue.GetChestByIdent(Ident);
        case Static::Chest::ChestPartItemType::Social:
            break;
    }
    return nullptr;
}

}  // namespace vinto::core::Data::Dynamic::User
