#pragma once

#include <string>

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/log.hpp"

namespace vinto::core::UI {

/// The window stack. Registered at start-up so the order is complete; its behaviour is still to come.
class UiManager : public engine::Component, public vinto::core::Managers::IBaseManager {
public:
    /// Opens a WarningWindow on top with `description` as its text. Until the windows land it
    /// writes the message to the log as a warning.
    void OpenWarningWindow(const std::string& description) {
        engine::log::Warning("UiManager: WarningWindow " + description);
    }
};

}  // namespace vinto::core::UI
