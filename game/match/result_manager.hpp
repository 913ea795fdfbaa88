#pragma once

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::game {

/// Places and results of a match. Registered at start-up so the order is complete; its behaviour is
/// still to come.
class ResultManager : public engine::Component, public vinto::core::Managers::IBaseManager {};

}  // namespace vinto::game
