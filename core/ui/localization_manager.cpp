/*
 * Answers text lookups from the engine's translations subsystem and falls back to simpler results
 * when there is none. The subsystem is looked up again on each call, so no pointer to it is kept.
 * SetLanguage writes the chosen code to the preferences as JSON text, and StoredLanguage reads it
 * back from a store alone, without a manager instance.
 */
#include "core/ui/localization_manager.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/prefs_store.hpp"
#include "engine/i18n/translations.hpp"

namespace vinto::core::Managers {

LocalizationManager::LocalizationManager()
    : _translations{
          {"VintoCore/Purchases/Completed", "Success!"},
          {"VintoCore/Purchases/Failed", "Something went wrong...\nTry again."},
          {"VintoCore/Purchases/Restored", "Purchases restored!"},
          {"VintoCore.Gif.Share.Wait", "Saving the GIF..."},
      } {}

std::string LocalizationManager::GetTranslation(const std::string& key) const {
    // Knows is asked first so that a key without a translation still reaches the built-in table; a
    // key found in neither is returned unchanged.
    if (const auto* translations = GetEngine().FindSubsystem<engine::i18n::Translations>();
        translations && translations->Knows(key))
        return translations->Translate(key);
    const auto found = _translations.find(key);
    return found != _translations.end() ? found->second : key;
}

std::string LocalizationManager::GetCountedTranslation(const std::string& key, long long n) const {
    const auto* translations = GetEngine().FindSubsystem<engine::i18n::Translations>();
    // The built-in table is not consulted here: without the subsystem the bare key comes back and
    // n is dropped.
    return translations ? translations->Counted(key, n) : key;
}

std::string LocalizationManager::GetOrdinal(long long n) const {
    const auto* translations = GetEngine().FindSubsystem<engine::i18n::Translations>();
    return translations ? translations->Ordinal(n) : std::to_string(n);
}

void LocalizationManager::SetParameter(const std::string& /*key*/, const std::string& /*value*/) {}

std::string LocalizationManager::Language() const {
    const auto* translations = GetEngine().FindSubsystem<engine::i18n::Translations>();
    return translations ? translations->Language() : engine::i18n::Translations::kFallback;
}

bool LocalizationManager::SetLanguage(const std::string& code) {
    auto* translations = GetEngine().FindSubsystem<engine::i18n::Translations>();
    // A refused code returns before the preferences are touched, so the earlier stored choice
    // stays.
    if (!translations || !translations->SetLanguage(code))
        return false;
    engine::PrefsStore& prefs = GetEngine().GetPrefs();
    // dump() adds the JSON quotes, so de is stored as "de"; without them StoredLanguage could not
    // parse it.
    prefs.SetString(LANGUAGE_PREFS_KEY, nlohmann::json(code).dump());
    prefs.Flush();
    return true;
}

std::vector<std::string> LocalizationManager::Languages() const {
    std::vector<std::string> codes;
    if (const auto* translations = GetEngine().FindSubsystem<engine::i18n::Translations>())
        for (const engine::i18n::PoCatalog* catalog : translations->Languages())
            codes.push_back(catalog->language);
    return codes;
}

std::optional<std::string> LocalizationManager::StoredLanguage(const engine::PrefsStore& prefs) {
    const auto text = prefs.Get(LANGUAGE_PREFS_KEY);
    if (!text)
        return std::nullopt;
    // With exceptions off, malformed text yields a discarded value, which is not a string, so it
    // ends as nullopt just like a stored 5.
    const nlohmann::json value = nlohmann::json::parse(*text, nullptr, false);
    if (!value.is_string())
        return std::nullopt;
    return value.get<std::string>();
}

}  // namespace vinto::core::Managers
