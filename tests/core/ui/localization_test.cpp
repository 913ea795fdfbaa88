/*
 * Checks the built-in translations: a known key gives its text, and a key without one comes back
 * unchanged, which keeps a missing translation visible on screen.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/ui/localization_manager.hpp"
#include "engine/core/engine.hpp"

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
    // Covers known keys, one without a text, one that differs only in case, and the empty key.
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

    // Uses an existing key as the parameter name, to show that setting a parameter does not
    // replace a translation.
    localization->SetParameter("VintoCore/Purchases/Completed", "ignored");
    EXPECT_EQ(localization->GetTranslation("VintoCore/Purchases/Completed"), "Success!");
}

}  // namespace
}  // namespace hexfall::test
