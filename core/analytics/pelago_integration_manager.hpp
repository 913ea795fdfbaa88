#pragma once

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Managers::Integrations {

/// Builds the publisher's analytics events. Registered at start-up (through its game heir) so
/// the order is complete; its behaviour is still to come.
class PelagoIntegrationManager : public engine::Component, public IBaseManager {};

/// Adds this game's attempt events. Its behaviour is still to come.
class ExtendedPelagoIntegrationManager : public PelagoIntegrationManager {};

}  // namespace vinto::core::Managers::Integrations
