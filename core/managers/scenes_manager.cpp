/*
 * Runs each scene switch as a coroutine that waits out any fade in progress, then gives the scene
 * to the engine's fader; the recorded next scene counts only while a fade runs.
 */
#include "core/managers/scenes_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_fader.hpp"

namespace vinto::core::Managers {
namespace {
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kFadeSpeed = 2.0f;
}  // namespace

bool ScenesManager::IsFading() const {
    const auto* fader = GetEngine().FindSubsystem<engine::SceneFader>();
    return fader && fader->IsFading();
}

std::string ScenesManager::GetCurrentState() const {
    return GetEngine().ActiveSceneName();
}

std::string ScenesManager::GetNextOrCurrentState() const {
    return IsFading() ? _nextSceneName : GetCurrentState();
}

void ScenesManager::SwitchToScene(const std::string& sceneName, bool force) {
    if (GetNextOrCurrentState() == sceneName && !force)
        return;
    // Ends an earlier switch still waiting in its loop, so it cannot start its own fade later.
    StopAllRoutines();
    StartRoutine(SwitchRoutine(sceneName));
}

// Takes the name by value because the coroutine can outlive the caller's string across its
// suspensions.
engine::Routine ScenesManager::SwitchRoutine(std::string sceneName) {
    _previousSceneName = GetCurrentState();
    while (IsFading())
        co_await engine::WaitEndOfFrame{};
    _nextSceneName = sceneName;
    GetEngine().GetSubsystem<engine::SceneFader>().FadeAndLoad(sceneName, kWhite, kFadeSpeed);
    co_await engine::WaitNextFrame{};
}

}  // namespace vinto::core::Managers
