#pragma once

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Managers::Shop {

/// Sells store products. Registered at start-up so the order is complete; its behaviour is still to come.
class ShopManager : public engine::Component, public vinto::core::Managers::IBaseManager {};

}  // namespace vinto::core::Managers::Shop
