#pragma once

#include <string>

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Managers {

/// Switches scenes through a fade to white. The game has one scene; switching "to" it with
/// `force` reloads it (the next match).
class ScenesManager : public engine::Component, public IBaseManager {
  public:
    static constexpr const char* SAMPLE_SCENE = "SampleScene";
    static constexpr int TOTAL_SCENES = 1;

    /// Switches unless `sceneName` is already current or pending; `force` switches anyway.
    /// A new request drops a switch still waiting for a running fade, not a started fade.
    void SwitchToScene(const std::string& sceneName, bool force);
    [[nodiscard]] std::string GetCurrentState() const;
    [[nodiscard]] std::string GetNextOrCurrentState() const;
    [[nodiscard]] std::string GetPreviousState() const { return _previousSceneName; }

  private:
    engine::Routine SwitchRoutine(std::string sceneName);
    [[nodiscard]] bool IsFading() const;

    std::string _nextSceneName;
    std::string _previousSceneName;
};

}  // namespace vinto::core::Managers
