#pragma once

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Sound {

/// Plays the game's named sounds. Registered at start-up so the order is complete; its behaviour is still to come.
class SoundManager : public engine::Component, public vinto::core::Managers::IBaseManager {};

}  // namespace vinto::core::Sound
