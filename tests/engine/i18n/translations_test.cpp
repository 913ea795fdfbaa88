/*
 * Exercises the translations subsystem of an engine: ordinals and counted texts in each language,
 * the fallback to English, the event on a switch, and a check of the catalogues against the
 * English one. The fixture's tests share an engine setup that already has the translations loaded;
 * they select a language first and then ask for texts, since the answers depend on the current
 * language. The last test takes an engine of its own and a temporary folder, to see the loading
 * itself fail.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/asset_error.hpp"
#include "engine/core/engine.hpp"
#include "engine/i18n/po_catalog.hpp"
#include "engine/i18n/translations.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/translations.hpp"

namespace hexfall::test {
namespace {

using engine::i18n::ParsePo;
using engine::i18n::Translations;

class TranslationsTest : public ::testing::Test {
  protected:
    // The body runs after the members are built, so the engine exists by now although it is
    // declared below.
    TranslationsTest() { LoadTranslations(engine); }
    Translations& Tr() { return engine.GetSubsystem<Translations>(); }
    engine::Engine engine;
};

TEST_F(TranslationsTest, PlacesTakeEachLanguagesOrdinal) {
    struct Case {
        const char* language;
        long long n;
        const char* ordinal;
    };
    // The numbers sit where the wording changes: English 11 to 13 take "th" though 1 to 3 do not,
    // and Ukrainian 7 differs from 17.
    const Case cases[] = {
        {"en", 1, "1st"},    {"en", 2, "2nd"},    {"en", 3, "3rd"},    {"en", 4, "4th"},
        {"en", 11, "11th"},  {"en", 12, "12th"},  {"en", 13, "13th"},  {"en", 21, "21st"},
        {"en", 22, "22nd"},  {"ru", 1, "1-е"},    {"ru", 21, "21-е"},  {"uk", 1, "1-ше"},
        {"uk", 2, "2-ге"},   {"uk", 3, "3-тє"},   {"uk", 4, "4-те"},   {"uk", 7, "7-ме"},
        {"uk", 8, "8-ме"},   {"uk", 11, "11-те"}, {"uk", 13, "13-те"}, {"uk", 17, "17-те"},
        {"uk", 21, "21-ше"}, {"uk", 23, "23-тє"}, {"zh", 1, "第1名"},  {"zh", 21, "第21名"},
        {"ja", 1, "1位"},    {"ja", 21, "21位"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Tr().SetLanguage(c.language));
        EXPECT_EQ(Tr().Ordinal(c.n), c.ordinal) << c.language << " " << c.n;
    }
}

TEST_F(TranslationsTest, CountedTextsFollowEachLanguagesPlurals) {
    struct Case {
        const char* language;
        long long n;
        const char* text;
    };
    const Case cases[] = {
        {"en", 1, "Reward in 1 second"},       {"en", 5, "Reward in 5 seconds"},
        {"en", 0, "Reward in 0 seconds"},      {"ru", 1, "Награда через 1 секунду"},
        {"ru", 3, "Награда через 3 секунды"},  {"ru", 5, "Награда через 5 секунд"},
        {"ru", 11, "Награда через 11 секунд"}, {"ru", 21, "Награда через 21 секунду"},
        {"uk", 2, "Нагорода через 2 секунди"}, {"uk", 12, "Нагорода через 12 секунд"},
        {"zh", 5, "5 秒后获得奖励"},           {"ja", 5, "報酬まであと5秒"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Tr().SetLanguage(c.language));
        EXPECT_EQ(Tr().Counted("Ads.RewardIn", c.n), c.text) << c.language << " " << c.n;
    }
}

TEST_F(TranslationsTest, MissingEntriesFallBackToEnglishAndUnknownKeysShowThemselves) {
    // A language with one entry and no ordinals: the rest comes from English.
    Tr().Add(ParsePo("msgid \"MainMenu.Play\"\nmsgstr \"JOUER\"\n", "fr.po", "fr"));
    ASSERT_TRUE(Tr().SetLanguage("fr"));
    EXPECT_EQ(Tr().Translate("MainMenu.Play"), "JOUER");
    EXPECT_EQ(Tr().Translate("Result.Continue"), "Continue");
    EXPECT_EQ(Tr().Ordinal(2), "2nd");
    EXPECT_EQ(Tr().Counted("Ads.RewardIn", 2), "Reward in 2 seconds");
    EXPECT_EQ(Tr().Translate("★"), "★");
    EXPECT_EQ(Tr().Translate("No.Such.Key"), "No.Such.Key");
    EXPECT_FALSE(Tr().Knows("No.Such.Key"));
    EXPECT_EQ(Tr().Counted("No.Such.Key", 2), "No.Such.Key");

    // A refused switch returns false and leaves the current language in place.
    EXPECT_FALSE(Tr().SetLanguage("xx"));
    EXPECT_EQ(Tr().Language(), "fr");
}

TEST_F(TranslationsTest, SwitchingRaisesTheEventAndChangesTheVersionOnlyOnAChange) {
    int raised = 0;
    Tr().languageChanged.Subscribe([&raised] { ++raised; });
    // English is already current after loading, so choosing it again succeeds but counts as no
    // change.
    const int version = Tr().Version();
    ASSERT_TRUE(Tr().SetLanguage("en"));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Tr().Version(), version);
    ASSERT_TRUE(Tr().SetLanguage("ja"));
    EXPECT_EQ(raised, 1);
    EXPECT_NE(Tr().Version(), version);
    EXPECT_EQ(Tr().Translate("MainMenu.Play"), "プレイ");
}

TEST_F(TranslationsTest, EveryLanguageTranslatesEveryEnglishKeyInAllItsForms) {
    const auto languages = Tr().Languages();
    ASSERT_EQ(languages.size(), 5u);
    EXPECT_EQ(languages.front()->language, "en");
    // English is the reference for the loops below, so it has to come first in the list.
    const engine::i18n::PoCatalog& english = *languages.front();
    for (const auto* catalog : languages) {
        SCOPED_TRACE(catalog->language);
        for (const auto& [key, forms] : english.texts) {
            if (key.starts_with("Ordinal."))
                continue;  // each language has as many as its own rule needs
            const auto found = catalog->texts.find(key);
            ASSERT_NE(found, catalog->texts.end()) << key;
            // A key with several English forms needs as many as this catalogue's own rule counts:
            // three under nplurals=3, one under nplurals=1. A plain text needs one.
            const std::size_t wanted =
                forms.size() > 1 ? static_cast<std::size_t>(catalog->plural.Count()) : 1;
            EXPECT_EQ(found->second.size(), wanted) << key;
        }
        // A rule with four ordinal forms needs the keys Ordinal.0 to Ordinal.3.
        for (int form = 0; form < catalog->ordinal.Count(); ++form)
            EXPECT_TRUE(catalog->Find("Ordinal." + std::to_string(form))) << form;
    }
}

TEST(TranslationsFolderTest, AFolderWithoutEnglishOrWithABrokenFileStopsTheStart) {
    TempDir folder;
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // LoadFolder reads it.
    std::ofstream(folder.Path() / "ru.po") << "msgid \"a\"\nmsgstr \"б\"\n";
    engine::Engine engine;
    auto& translations = engine.GetSubsystem<Translations>();
    // Only ru.po is there, and it is well formed, so what fails is the missing English.
    EXPECT_THROW(translations.LoadFolder(folder.Path()), engine::AssetError);
    // Now English exists, but the text on its second line lacks the quotes.
    std::ofstream(folder.Path() / "en.po") << "msgid \"a\"\nmsgstr b\n";
    try {
        translations.LoadFolder(folder.Path());
        ADD_FAILURE() << "a broken en.po was accepted";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("en.po: line 2"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace hexfall::test
