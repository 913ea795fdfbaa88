/*
 * Parses gettext PO text held in string literals and checks what the catalogue gives back: plain
 * entries, entries under a context, texts continued over lines, escapes, and counted forms chosen
 * by the header's plural rule. The second test feeds faulty texts and looks for the expected words
 * in the error, which has to lead a translator to the spot. No file is read; the name passed to
 * ParsePo shows up in the messages.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/asset_error.hpp"
#include "engine/i18n/po_catalog.hpp"

namespace hexfall::test {
namespace {

using engine::i18n::ParsePo;

constexpr const char* kCatalogue = R"po(# A translator's comment
msgid ""
msgstr ""
"Language: ru\n"
"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"
"X-Ordinal-Forms: nplurals=1; plural=0;\n"

#. Play
#: MainMenuWindow.json
msgid "MainMenu.Play"
msgstr "ИГРАТЬ"

msgid "Multi.Line"
msgstr ""
"Что-то пошло не так...\n"
"Попробуйте \"ещё\" раз.\t\\"

msgctxt "button"
msgid "Close"
msgstr "Закрыть"

msgid "Ads.RewardIn"
msgid_plural "Ads.RewardIn"
msgstr[0] "%n% секунду"
msgstr[1] "%n% секунды"
msgstr[2] "%n% секунд"

#, fuzzy
msgid "Fuzzy"
msgstr "Неточно"

msgid "Untranslated"
msgstr ""
)po";

TEST(PoCatalogTest, ReadsEntriesContextsContinuationsEscapesAndCountedForms) {
    const auto catalog = ParsePo(kCatalogue, "ru.po", "ru");
    EXPECT_EQ(catalog.language, "ru");
    ASSERT_TRUE(catalog.Find("MainMenu.Play"));
    EXPECT_EQ(*catalog.Find("MainMenu.Play"), "ИГРАТЬ");
    EXPECT_EQ(*catalog.Find("Multi.Line"), "Что-то пошло не так...\nПопробуйте \"ещё\" раз.\t\\");
    // The context and the msgid are joined by the byte 4. It is added as a char of its own because
    // in "\x04Close" the C would count as a hex digit too, making \x4C, the letter L.
    ASSERT_TRUE(catalog.Find(std::string("button") + '\x04' + "Close"));
    EXPECT_FALSE(catalog.Find("Close"));  // only within its context
    EXPECT_EQ(*catalog.FindCounted("Ads.RewardIn", 1), "%n% секунду");
    EXPECT_EQ(*catalog.FindCounted("Ads.RewardIn", 3), "%n% секунды");
    // 11%10 is 1 but 11%100 is 11, so the first test fails and form 2 is taken; 21 passes it and
    // takes form 0.
    EXPECT_EQ(*catalog.FindCounted("Ads.RewardIn", 11), "%n% секунд");
    EXPECT_EQ(*catalog.FindCounted("Ads.RewardIn", 21), "%n% секунду");
    // Fuzzy and empty translations are left to the fallback, as gettext does.
    EXPECT_FALSE(catalog.Find("Fuzzy"));
    EXPECT_FALSE(catalog.Find("Untranslated"));
    EXPECT_EQ(catalog.plural.Count(), 3);
    EXPECT_EQ(catalog.ordinal.Count(), 1);
}

TEST(PoCatalogTest, AFaultNamesTheFileAndTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"msgid \"a\"\nmsgstr \"b\"\nmsgtext \"c\"\n", "x.po: line 3: unknown keyword 'msgtext'"},
        {"msgid \"a\"\nmsgstr b\n", "x.po: line 2: expected a text in double quotes"},
        {"msgid \"a\"\nmsgstr \"b\\q\"\n", "x.po: line 2: unknown escape \\q"},
        {"msgid \"a\"\n\nmsgstr \"b\"\n", "x.po: line 2: an entry without msgstr"},
        {"\"stray\"\n", "x.po: line 1: a continued text with nothing before it"},
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n", "'a' is translated twice"},
        {"msgid \"a\"\nmsgid_plural \"a\"\nmsgstr[1] \"b\"\n", "msgstr[0] is missing"},
        {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=(n;\\n\"\n", "Plural-Forms: "},
    };
    for (const Case& c : cases) {
        try {
            ParsePo(c.text, "x.po", "x");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << "\nwanted: " << c.message;
        }
    }
}

}  // namespace
}  // namespace hexfall::test
