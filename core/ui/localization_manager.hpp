#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/i_base_manager.hpp"
#include "core/utils/user_prefs.hpp"
#include "engine/core/component.hpp"

namespace engine {
class PrefsStore;
}

namespace vinto::core::Managers {

/// The translation lookup the windows use. Texts come from the game's translations (the po/
/// catalogues the app loads) in the language being shown, falling back to English; a few
/// built-in texts stand in when no catalogue has their key, and any other key is shown as
/// itself. Registered in the core start-up stage.
class LocalizationManager : public engine::Component, public vinto::core::Managers::IBaseManager {
  public:
    static constexpr const char* LANGUAGE_PREFS_KEY = Utils::UserPrefs::Language;

    LocalizationManager();

    /// The text for `key`: the translations', else the built-in table's, else `key` itself.
    [[nodiscard]] std::string GetTranslation(const std::string& key) const;
    /// A counted text in the form the language uses for `n` ("%n%" replaced by `n`).
    [[nodiscard]] std::string GetCountedTranslation(const std::string& key, long long n) const;
    /// The ordinal of a place in the language shown ("2nd", "2-е", "第2名", "2位").
    [[nodiscard]] std::string GetOrdinal(long long n) const;
    /// Accepted for texts with parameters; no text uses them, so it changes nothing.
    void SetParameter(const std::string& key, const std::string& value);

    /// The language being shown ("en" when the game has no translations).
    [[nodiscard]] std::string Language() const;
    /// Shows `code` from now on and keeps the choice in the store; false (and nothing changes)
    /// when the game has no such translation.
    bool SetLanguage(const std::string& code);
    /// The languages the game has, by code, English first.
    [[nodiscard]] std::vector<std::string> Languages() const;
    /// The language chosen in the settings, if one was.
    static std::optional<std::string> StoredLanguage(const engine::PrefsStore& prefs);

  private:
    std::map<std::string, std::string, std::less<>> _translations;
};

}  // namespace vinto::core::Managers
