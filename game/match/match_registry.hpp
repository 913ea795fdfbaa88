/*
 * Gives the match code short lookups for the shared managers and the run's data. Each lookup goes
 * through Registry(), which dereferences what GameManager::instance() returns, so none can be used
 * before that instance exists. God() and Temp() both reach into the one GameDynamicDataContainer
 * and return mutable references, so a write through them changes state that other users of the
 * container see. Catalogue() and Params() give const access to the static data.
 */
#pragma once

#include "core/ads/ads_manager.hpp"
#include "core/analytics/pelago_integration_manager.hpp"
#include "core/managers/chests_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/scenes_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/match/result_manager.hpp"
#include "game/match/sample_scene_camera_manager.hpp"

/// The collaborators of the match director, each asked of the registry when needed (never
/// kept: the registry is the one door). Each throws when its manager is not registered.
namespace vinto::game::match {

inline core::Managers::GameManager& Registry() {
    return *core::Managers::GameManager::instance();
}
inline GameUserData& God() {
    return Registry().GetManager<GameDynamicDataContainer>()->God();
}
// Refers to the container's own field; keep it as a reference, since changes made to a copy would
// not reach the container.
inline TempDataContainer& Temp() {
    return Registry().GetManager<GameDynamicDataContainer>()->Temp;
}
inline const GameStaticDataContainer& Catalogue() {
    return *Registry().GetManager<GameStaticDataContainer>();
}
// Part of the object Catalogue() returns, so the reference lasts no longer than that container.
inline const GameParamsStaticData& Params() {
    return Catalogue().GameParams;
}
inline core::Managers::Ads::AdsManager& Ads() {
    return *Registry().GetManager<core::Managers::Ads::AdsManager>();
}
inline core::Managers::Integrations::ExtendedPelagoIntegrationManager& Publisher() {
    return *Registry().GetManager<core::Managers::Integrations::ExtendedPelagoIntegrationManager>();
}
inline core::UI::UiManager& Windows() {
    return *Registry().GetManager<core::UI::UiManager>();
}
inline SampleSceneCameraManager& Cameras() {
    return *Registry().GetManager<SampleSceneCameraManager>();
}
inline core::Managers::ChestsManager& Chests() {
    return *Registry().GetManager<core::Managers::ChestsManager>();
}
inline ResultManager& Results() {
    return *Registry().GetManager<ResultManager>();
}
inline core::Managers::ScenesManager& Scenes() {
    return *Registry().GetManager<core::Managers::ScenesManager>();
}

}  // namespace vinto::game::match
