#include "core/managers/base_scene_manager.hpp"

#include "engine/core/engine.hpp"

namespace vinto::core::Managers {

void BaseSceneManager::Start() {
    // The manager lives as long as the application; only its destruction at exit unsubscribes.
    auto& engine = GetEngine();
    _loadedSubscription =
        engine.sceneLoaded.Subscribe([this](const std::string& scene) { OnSceneLoaded(scene); });
    _unloadedSubscription = engine.sceneUnloaded.Subscribe(
        [this](const std::string& scene) { OnSceneUnloaded(scene); });

    const std::string& active = engine.ActiveSceneName();
    if (active == GetSceneName() && !_inited) {
        StartRoutine(InitAtEndOfFrame());
    } else if (active != GetSceneName() && _inited) {
        _inited = false;
        Release();
    }
}

engine::Routine BaseSceneManager::InitAtEndOfFrame() {
    // A scene load runs Init at the end of a frame: a manager that joins a scene already loaded
    // waits for the same point, so the scene's first set-up runs like every later one.
    co_await engine::WaitEndOfFrame{};
    if (_inited || GetEngine().ActiveSceneName() != GetSceneName())
        co_return;
    _inited = true;
    Init();
}

void BaseSceneManager::OnDestroy() {
    GetEngine().sceneLoaded.Unsubscribe(_loadedSubscription);
    GetEngine().sceneUnloaded.Unsubscribe(_unloadedSubscription);
}

void BaseSceneManager::OnSceneLoaded(const std::string& scene) {
    if (scene != GetSceneName() || _inited)
        return;
    _inited = true;
    Init();
}

void BaseSceneManager::OnSceneUnloaded(const std::string& scene) {
    if (scene != GetSceneName() || !_inited)
        return;
    _inited = false;
    Release();
}

}  // namespace vinto::core::Managers
