#pragma once

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Managers::Analytics {

/// The analytics facade that fans events out to its providers. Registered at start-up so the order is complete; its behaviour is still to come.
class AnalyticsManager : public engine::Component, public vinto::core::Managers::IBaseManager {
public:
    /// The player's first start; the persistence manager calls it once. Does nothing until the
    /// providers land.
    void SendRegistrationCompleted() {}
};

}  // namespace vinto::core::Managers::Analytics
