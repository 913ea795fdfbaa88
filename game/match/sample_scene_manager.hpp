#pragma once

#include "core/managers/base_scene_manager.hpp"

namespace DefaultNamespace {

/// The match director, bound to "SampleScene". Its behaviour is still to come.
class SampleSceneManager : public vinto::core::Managers::BaseSceneManager {
public:
    [[nodiscard]] std::string GetSceneName() const override { return "SampleScene"; }
};

}  // namespace DefaultNamespace
