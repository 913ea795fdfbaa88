// The bots of one match: how many, which skins they wear and how hard they play.
#include "core/managers/game_manager.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/match/sample_scene_manager.hpp"

namespace DefaultNamespace {
namespace {

vinto::core::Managers::GameManager& Registry() {
    return *vinto::core::Managers::GameManager::instance();
}

}  // namespace

int SampleSceneManager::GetBotsCount() const {
    const auto& god = Registry().GetManager<vinto::game::GameDynamicDataContainer>()->God();
    return Registry()
        .GetManager<vinto::game::GameStaticDataContainer>()
        ->GameParams.GetBostCountByAttempt(god.AttemptsCount());
}

void SampleSceneManager::GenerateBotSkins() {}

const vinto::core::Data::Static::ResourceStaticData* SampleSceneManager::GetRandomSkinForBots() {
    return nullptr;
}

vinto::game::Level::BotDifficult SampleSceneManager::GetBotDifficult() {
    return vinto::game::Level::BotDifficult::Easy;
}

}  // namespace DefaultNamespace
