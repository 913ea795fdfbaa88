/*
 * Finds the po folder as a sibling of the assets folder, then fills the engine's translations from
 * it before choosing the fallback language for tests to show.
 */
#include "tests/support/translations.hpp"

#include "engine/core/engine.hpp"
#include "engine/i18n/translations.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {

std::filesystem::path TranslationsDir() {
    return AssetDir().parent_path() / "po";
}

void LoadTranslations(engine::Engine& engine) {
    auto& translations = engine.GetSubsystem<engine::i18n::Translations>();
    translations.LoadFolder(TranslationsDir());
    translations.SetLanguage(engine::i18n::Translations::kFallback);
}

}  // namespace hexfall::test
