/*
 * Loads the translation catalogues, then tries the sources of a language in order of precedence
 * and stops at the first that works. Loading comes first because SetLanguage and HasLanguage are
 * asked about the languages found there. A bad command-line language ends the start with an
 * exception, while an unusable stored one gives way to the locale.
 */
#include "app/language_setup.hpp"

#include <cstdlib>
#include <stdexcept>

#include "app/asset_location.hpp"
#include "core/ui/localization_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/i18n/locale_language.hpp"
#include "engine/i18n/translations.hpp"

namespace hexfall {

namespace {

std::string LanguageList(const engine::i18n::Translations& translations) {
    std::string list;
    for (const engine::i18n::PoCatalog* catalog : translations.Languages())
        list += (list.empty() ? "" : ", ") + catalog->language;
    return list;
}

}  // namespace

void SetUpLanguage(engine::Engine& engine, const std::string& commandLineLanguage) {
    auto& translations = engine.GetSubsystem<engine::i18n::Translations>();
    const auto folder = TranslationDirFor(engine.Config().assetDir);
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing, so a missing
    // folder costs a warning and the game still starts.
    if (std::filesystem::is_directory(folder, error)) {
        translations.LoadFolder(folder);
    } else {
        engine::log::Warning("Translations: no po/ folder at " + folder.string() +
                             ": texts show their keys");
    }
    if (!commandLineLanguage.empty()) {
        if (!translations.SetLanguage(commandLineLanguage))
            throw std::runtime_error("--language " + commandLineLanguage +
                                     ": no such translation (there are " +
                                     LanguageList(translations) + ")");
        return;
    }
    // A stored language whose translation is gone makes SetLanguage return false, and the choice
    // moves on.
    const auto stored =
        vinto::core::Managers::LocalizationManager::StoredLanguage(engine.GetPrefs());
    if (stored && translations.SetLanguage(*stored))
        return;
    // The lookups are passed in as functions: one reads the environment, the other says which
    // codes have a translation.
    const auto fromLocale = engine::i18n::LocaleLanguage(
        [](const char* name) { return std::getenv(name); },
        [&translations](std::string_view code) { return translations.HasLanguage(code); });
    translations.SetLanguage(fromLocale.value_or(engine::i18n::Translations::kFallback));
}

}  // namespace hexfall
