#pragma once

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Managers::Rate {

/// Opens the store page for a rating. Registered at start-up so the order is complete; its
/// behaviour is still to come.
class RateUsManager : public engine::Component, public vinto::core::Managers::IBaseManager {};

}  // namespace vinto::core::Managers::Rate
