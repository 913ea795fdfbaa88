#pragma once

#include "core/managers/base_scene_manager.hpp"

namespace vinto::game {

/// The arena's choice of view, bound to "SampleScene". Its behaviour is still to come.
class SampleSceneCameraManager : public core::Managers::BaseSceneManager {
public:
    [[nodiscard]] std::string GetSceneName() const override { return "SampleScene"; }
};

}  // namespace vinto::game
