#pragma once

#include <map>
#include <string>

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Managers {

/// The translation lookup the windows use: a built-in table from key to text. Registered in the
/// core start-up stage; the table never changes while the game runs.
class LocalizationManager : public engine::Component, public vinto::core::Managers::IBaseManager {
  public:
    LocalizationManager();

    /// The table's text for `key`, or `key` itself when the table has none (the game then shows
    /// the key).
    [[nodiscard]] std::string GetTranslation(const std::string& key) const;
    /// Accepted for texts with parameters; the built-in texts have none, so it changes nothing.
    void SetParameter(const std::string& key, const std::string& value);

  private:
    std::map<std::string, std::string, std::less<>> _translations;
};

}  // namespace vinto::core::Managers
