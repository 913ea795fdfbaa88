/*
 * Checks how translation keys become shown text in two set-ups: a bare engine, where built-in
 * entries answer, and an engine loaded with the game's translations, where the chosen language
 * decides. Both put the manager on a fresh object, and a key without an entry comes back as its
 * own text. The second test switches to Russian midway, so its later expectations depend on that
 * step.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/ui/localization_manager.hpp"
#include "engine/core/engine.hpp"
#include "tests/support/translations.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Managers::LocalizationManager;

TEST(LocalizationTest, TranslatesTheBuiltInKeysAndShowsOthersAsThemselves) {
    engine::Engine engine;
    auto* localization = engine.CreateObject("GM").AddComponent<LocalizationManager>();
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"VintoCore/Purchases/Completed", "Success!"},
        {"VintoCore/Purchases/Failed", "Something went wrong...\nTry again."},
        {"VintoCore/Purchases/Restored", "Purchases restored!"},
        {"VintoCore.Gif.Share.Wait", "Saving the GIF..."},
        {"VintoCore.Chests.Maintenance", "VintoCore.Chests.Maintenance"},
        {"vintocore/purchases/completed", "vintocore/purchases/completed"},  // exact keys only
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localization->GetTranslation(c.key), c.text) << c.key;

    // A parameter that shares its name with a whole key must not replace that key's text.
    localization->SetParameter("VintoCore/Purchases/Completed", "ignored");
    EXPECT_EQ(localization->GetTranslation("VintoCore/Purchases/Completed"), "Success!");
}

TEST(LocalizationTest, WithTheGamesTranslationsTheTableKeysSpeakTheLanguageShown) {
    engine::Engine engine;
    LoadTranslations(engine);
    auto* localization = engine.CreateObject("GM").AddComponent<LocalizationManager>();
    EXPECT_EQ(localization->GetTranslation("VintoCore/Purchases/Completed"), "Success!");
    ASSERT_TRUE(localization->SetLanguage("ru"));
    EXPECT_EQ(localization->Language(), "ru");
    EXPECT_EQ(localization->GetTranslation("VintoCore/Purchases/Failed"),
              "Что-то пошло не так...\nПопробуйте ещё раз.");
    EXPECT_EQ(localization->GetOrdinal(3), "3-е");
    EXPECT_EQ(localization->GetCountedTranslation("Ads.CloseIn", 2),
              "Закрыть можно через 2 секунды");
    EXPECT_EQ(localization->GetTranslation("No.Such.Key"), "No.Such.Key");
    // The choice also lands in the engine's preferences, where the static reader finds it without
    // a manager instance.
    EXPECT_EQ(LocalizationManager::StoredLanguage(engine.GetPrefs()), "ru");
    // A refused language returns false and leaves the earlier choice in force.
    EXPECT_FALSE(localization->SetLanguage("xx"));
    EXPECT_EQ(localization->Language(), "ru");
}

}  // namespace
}  // namespace hexfall::test
