/*
 * Builds the registry as a coroutine: the framework's stage is awaited, then the game's managers
 * are added one by one in a fixed order, each logged as it is registered.
 */
#include "game/gm.hpp"

#include "core/analytics/pelago_integration_manager.hpp"
#include "core/device/sound_manager.hpp"
#include "game/economy/free_money_manager.hpp"
#include "game/economy/rewarded_manager.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/level/cell_palette.hpp"
#include "game/match/bot_watcher.hpp"
#include "game/match/result_manager.hpp"
#include "game/match/sample_scene_camera_manager.hpp"
#include "game/match/sample_scene_manager.hpp"

namespace vinto::game {
namespace {
constexpr const char* kGameStage = "game";
}

engine::Routine GM::Instantiate() {
    using Core =
        core::Managers::Generic::GameManager<GameStaticDataContainer, GameDynamicDataContainer>;
    // The qualified name runs the base version; a plain call would enter this override again
    // without end. Awaiting it keeps the managers below from being added before the core stage is
    // done.
    co_await Core::Instantiate();
    LogRegistered(kGameStage, *AddManager<core::Sound::SoundManager>());
    LogRegistered(kGameStage, *AddManager<SampleSceneCameraManager>());
    LogRegistered(kGameStage, *AddManager<DefaultNamespace::SampleSceneManager>());
    LogRegistered(kGameStage,
                  *AddManager<core::Managers::Integrations::ExtendedPelagoIntegrationManager>());
    LogRegistered(kGameStage, *AddManager<SkinManager>());
    LogRegistered(kGameStage, *AddManager<FreeMoneyManager>());
    LogRegistered(kGameStage, *AddManager<RewardedManager>());
    LogRegistered(kGameStage, *AddManager<ResultManager>());
    LogRegistered(kGameStage, *AddManager<match::BotWatcher>());
    LogRegistered(kGameStage, *AddManager<Level::CellPalette>());
    LogStageComplete(kGameStage);
    // Whoever awaits this routine resumes a frame later, after the stage has been logged as
    // complete.
    co_await engine::WaitNextFrame{};
}

}  // namespace vinto::game
