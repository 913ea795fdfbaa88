#pragma once

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::UI {

/// The window stack. Registered at start-up so the order is complete; its behaviour is still to come.
class UiManager : public engine::Component, public vinto::core::Managers::IBaseManager {};

}  // namespace vinto::core::UI
