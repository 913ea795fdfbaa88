#pragma once

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Managers {

/// Opens chests for the player. Registered at start-up so the order is complete; its behaviour is
/// still to come.
class ChestsManager : public engine::Component, public vinto::core::Managers::IBaseManager {};

}  // namespace vinto::core::Managers
