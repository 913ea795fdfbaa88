/*
 * Prepares the player's state at start-up by recording the login time and granting the first-start
 * chests through the ChestsManager. The static data container and the ChestsManager must therefore
 * be registered before FirstInit or Init runs.
 */
#include "core/data/dynamic/dynamic_data_container.hpp"

#include "core/data/static/static_data_container.hpp"
#include "core/managers/chests_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/utils/time_utils.hpp"

namespace vinto::core::Data::Dynamic {

// Takes ownership of the record, which must not be null because Init and God() dereference it
// directly.
DynamicDataContainer::DynamicDataContainer(std::unique_ptr<User::UserData> god)
    : _god(std::move(god)) {}

std::unique_ptr<User::UserData> DynamicDataContainer::CreateUserData() {
    return std::make_unique<User::UserData>();
}

void DynamicDataContainer::FirstInit() {
    CheckAllFirstInitChests();
}

void DynamicDataContainer::Init() {
    _god->Statistics().SetLastLoginTime(Utils::TimeUtils::EpochNow());
    CheckAllFirstInitChests();
}

void DynamicDataContainer::CheckAllFirstInitChests() {
    const auto& params =
        Managers::GameManager::instance()->GetManager<Static::StaticDataContainer>()->BaseParams;
    CheckFirstInitChests(params.UserFirstInitChests);
    // The desktop build runs the Android data.
    CheckFirstInitChests(params.AndroidUserFirstInitChests);
}

void DynamicDataContainer::CheckFirstInitChests(
    const std::vector<const Static::Chest::ChestStaticData*>& chests) {
    auto* chestsManager = Managers::GameManager::instance()->GetManager<Managers::ChestsManager>();
    for (const auto* chest : chests) {
        // Skips empty entries and chests already opened. This makes the pass repeatable: a chest
        // opened in FirstInit isn't granted again by Init.
        if (!chest || chestsManager->GetChestWasOpen(*chest))
            continue;
        (void)chestsManager->AddChestToUser(*chest, *_god);
    }
}

}  // namespace vinto::core::Data::Dynamic
