#pragma once

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::game {

/// Skin availability, unlocking and selection. Registered at start-up so the order is complete; its behaviour is still to come.
class SkinManager : public engine::Component, public vinto::core::Managers::IBaseManager {};

}  // namespace vinto::game
