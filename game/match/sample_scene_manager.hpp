#pragma once

#include "core/managers/base_scene_manager.hpp"
#include "engine/core/ref.hpp"

namespace DefaultNamespace {

/// The match director, bound to "SampleScene". So far it builds the arena for the player's
/// level and number of players when the scene loads; placing characters, the menu and the
/// match flow are still to come.
class SampleSceneManager : public vinto::core::Managers::BaseSceneManager {
  public:
    [[nodiscard]] std::string GetSceneName() const override { return "SampleScene"; }
    void Init() override;

    /// Bots in this match: the designer's count for the player's attempts so far.
    [[nodiscard]] int GetBotsCount() const;

  private:
    engine::Ref<engine::Object> _levelContainer;
};

}  // namespace DefaultNamespace
