#include "game/match/sample_scene_manager.hpp"

#include <stdexcept>

#include "core/managers/game_manager.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/level/level.hpp"

namespace DefaultNamespace {
namespace {

vinto::core::Managers::GameManager& Registry() {
    return *vinto::core::Managers::GameManager::instance();
}

}  // namespace

void SampleSceneManager::Init() {
    const int levelIndex =
        Registry().GetManager<vinto::game::GameDynamicDataContainer>()->God().CurrentLevelIndex();
    const int botsCount = GetBotsCount();

    engine::Transform* container =
        vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(
            GetEngine(), "LevelContainer");
    if (!container)
        throw std::runtime_error("SampleSceneManager: the scene has no LevelContainer");
    auto* level = container->GetGameObject().GetComponent<vinto::game::Level::Level>();
    if (!level)
        throw std::runtime_error("SampleSceneManager: LevelContainer has no Level");
    level->LevelConfig =
        Registry().GetManager<vinto::game::GameStaticDataContainer>()->GetLevelConfig(
            levelIndex, botsCount + 1);
    level->Generate();
}

// Interface of the match director; the match flow itself is being written.
void SampleSceneManager::Release() {}
void SampleSceneManager::StartMatch() {}
void SampleSceneManager::RestartScene() {}
void SampleSceneManager::RestartSceneForce() {}
void SampleSceneManager::ActivatePunchBooster() {}
void SampleSceneManager::ActivateJumpBooster() {}
bool SampleSceneManager::PunchBoosterActivated() const {
    return false;
}
bool SampleSceneManager::JumpBoosterActivated() const {
    return false;
}
void SampleSceneManager::ShowCar() {}
void SampleSceneManager::UnShowCar() {}
void SampleSceneManager::GenerateBot() {}
void SampleSceneManager::UpdatePlaceData(vinto::game::Level::Character&, bool) {}
vinto::game::Level::Character* SampleSceneManager::UserCharacter() const {
    return nullptr;
}
std::vector<vinto::game::Level::Character*> SampleSceneManager::Bots() const {
    return {};
}

}  // namespace DefaultNamespace
