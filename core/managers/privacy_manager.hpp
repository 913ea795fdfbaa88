#pragma once

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Managers::Privacy {

/// Privacy consent. Registered at start-up so the order is complete; its behaviour is still to
/// come.
class PrivacyManager : public engine::Component, public vinto::core::Managers::IBaseManager {};

}  // namespace vinto::core::Managers::Privacy
