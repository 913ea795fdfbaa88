#pragma once

#include <string>

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/routine.hpp"

namespace vinto::core::Managers {

/// A manager bound to one scene: Init() when that scene is loaded, Release() when it is
/// unloaded, strictly alternating. A reload calls Release() for the old copy, then Init(). Init
/// runs at the end of a frame: a manager that starts while its scene is already loaded waits for
/// the end of that frame.
class BaseSceneManager : public engine::Component, public IBaseManager {
  public:
    /// The scene this manager serves; empty for none.
    [[nodiscard]] virtual std::string GetSceneName() const { return {}; }
    virtual void Init() {}
    virtual void Release() {}

    [[nodiscard]] bool IsInited() const { return _inited; }

    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine InitAtEndOfFrame();
    void OnSceneLoaded(const std::string& scene);
    void OnSceneUnloaded(const std::string& scene);

    bool _inited = false;
    engine::SubscriptionId _loadedSubscription = 0;
    engine::SubscriptionId _unloadedSubscription = 0;
};

}  // namespace vinto::core::Managers
