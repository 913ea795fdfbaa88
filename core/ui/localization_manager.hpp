#pragma once

#include <string>

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Managers {

/// The built-in translation table. Registered at start-up so the order is complete; its behaviour is still to come.
class LocalizationManager : public engine::Component, public vinto::core::Managers::IBaseManager {
public:
    /// The text for `key`; until the table lands every key reads as itself.
    [[nodiscard]] std::string GetTranslation(const std::string& key) const { return key; }
};

}  // namespace vinto::core::Managers
