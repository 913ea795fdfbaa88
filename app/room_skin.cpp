/*
 * Looks a skin name up by linear search, with the base skin read first as the answer whenever the
 * search cannot run or finds nothing.
 */
#include "app/room_skin.hpp"

#include "core/data/static/resource_static_data.hpp"
#include "core/managers/game_manager.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/economy/skin_manager.hpp"

namespace hexfall {

const vinto::core::Data::Static::ResourceStaticData* RoomSkin(const std::string& ident) {
    auto& registry = *vinto::core::Managers::GameManager::instance();
    // Read before the name is looked at, so even an empty name needs the static data registered.
    const auto* base =
        registry.GetManager<vinto::game::GameStaticDataContainer>()->GameParams.BaseSkin;
    if (ident.empty() || !registry.HasManager<vinto::game::SkinManager>())
        return base;
    // Exact, case-sensitive match; null entries are skipped and the first of duplicates wins.
    for (const auto* skin : registry.GetManager<vinto::game::SkinManager>()->GetAvailableSkins(
             vinto::game::Data::SkinType::Skin))
        if (skin && skin->Ident == ident)
            return skin;
    return base;
}

}  // namespace hexfall
