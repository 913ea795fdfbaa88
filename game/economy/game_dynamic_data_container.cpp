/*
 * Gives the framework's dynamic data a GameUserData record and fills in the game's defaults. The
 * constructor hands the record to the base class, and both God overloads cast the base's reference
 * back to it.
 */
#include "game/economy/game_dynamic_data_container.hpp"

#include "core/managers/game_manager.hpp"
#include "core/utils/time_utils.hpp"
#include "game/economy/game_static_data_container.hpp"

namespace vinto::game {

GameDynamicDataContainer::GameDynamicDataContainer()
    : DynamicDataContainer(std::make_unique<GameUserData>()) {}

GameUserData& GameDynamicDataContainer::God() {
    // The cast is unchecked: it holds only while the base keeps a GameUserData, as the constructor
    // gave it.
    return static_cast<GameUserData&>(DynamicDataContainer::God());
}

const GameUserData& GameDynamicDataContainer::God() const {
    return static_cast<const GameUserData&>(DynamicDataContainer::God());
}

void GameDynamicDataContainer::FirstInit() {
    DynamicDataContainer::FirstInit();
    God().SetName("Player");
    God().SetRegistrationTime(core::Utils::TimeUtils::EpochNow());
}

void GameDynamicDataContainer::Init() {
    DynamicDataContainer::Init();
    // The static container must be registered and loaded by now, since the defaults come from its
    // GameParams.
    const GameParamsStaticData& params =
        core::Managers::GameManager::instance()->GetManager<GameStaticDataContainer>()->GameParams;
    GameUserData& god = God();
    if (!god.SkinResourceIdent() && params.BaseSkin)
        god.SetSkinResourceIdent(params.BaseSkin->Ident);
    if (!god.TextSkinResourceIdent() && params.BaseTextSkin)
        god.SetTextSkinResourceIdent(params.BaseTextSkin->Ident);
    // Only an empty list is filled, so counters already in the record survive a change of the
    // defaults.
    if (god.BotDifficultCount().empty())
        god.SetBotDifficultCount(params.BotDifficultCount);
}

}  // namespace vinto::game
