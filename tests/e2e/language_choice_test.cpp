// Which language a start shows: --language, the settings' choice, the desktop's locale, English.
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "app/options.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/localization_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/i18n/translations.hpp"
#include "tests/support/headless_options.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

// The variables these tests save, clear and set, so that the locale of the machine running them
// does not decide the results.
constexpr const char* kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

class LanguageChoiceTest : public ::testing::Test {
  protected:
    LanguageChoiceTest() {
        // A variable that is not set gets no entry, which lets the destructor tell unset from set
        // but empty. The values are copied because later changes to the environment may invalidate
        // what getenv returned.
        for (const char* name : kLocaleVariables)
            if (const char* value = std::getenv(name))
                _saved[name] = value;
    }
    ~LanguageChoiceTest() override {
        for (const char* name : kLocaleVariables) {
            const auto saved = _saved.find(name);
            if (saved == _saved.end())
                unsetenv(name);
            else
                setenv(name, saved->second.c_str(), 1);
        }
    }
    static void Locale(const std::map<std::string, std::string>& values) {
        // All four are cleared first, so a call describes the whole locale and nothing lingers
        // from the call before.
        for (const char* name : kLocaleVariables)
            unsetenv(name);
        for (const auto& [name, value] : values)
            setenv(name.c_str(), value.c_str(), 1);
    }
    /// The language a headless start shows.
    std::string Started(const std::string& commandLine = "") {
        // Each call is a full start on the same data directory, and its engine is gone on return.
        // A choice stored by an earlier run is therefore seen by the next one.
        Options options = HeadlessOptions(data.Path());
        options.language = commandLine;
        const auto engine = BootGame(options);
        return engine->GetSubsystem<engine::i18n::Translations>().Language();
    }
    /// Chooses `code` as the settings do, in a run of its own.
    void ChooseInSettings(const std::string& code) {
        // This engine ends with the method, so later starts can know the choice only from the data
        // directory.
        Options options = HeadlessOptions(data.Path());
        const auto engine = BootGame(options);
        auto* registry = vinto::core::Managers::GameManager::instance();
        ASSERT_TRUE(
            registry->GetManager<vinto::core::Managers::LocalizationManager>()->SetLanguage(code));
    }

    TempDir data;

  private:
    std::map<std::string, std::string> _saved;
};

TEST_F(LanguageChoiceTest, TheLocaleDecidesUntilTheSettingsChooseAndTheCommandLineBeatsBoth) {
    Locale({});
    EXPECT_EQ(Started(), "en");
    Locale({{"LANG", "ru_RU.UTF-8"}});
    EXPECT_EQ(Started(), "ru");
    // LC_MESSAGES outranks LANG, so Chinese wins over Russian.
    Locale({{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}});
    EXPECT_EQ(Started(), "zh");
    // LANGUAGE outranks the others and is a list in order of preference. The game has no French,
    // so "fr" is passed over and "ja" is taken.
    Locale({{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "uk_UA.UTF-8"}, {"LANGUAGE", "fr:ja"}});
    EXPECT_EQ(Started(), "ja");
    // When the only language named is one the game lacks, the start falls back to English.
    Locale({{"LANG", "fr_FR.UTF-8"}});
    EXPECT_EQ(Started(), "en");

    ChooseInSettings("uk");
    // LANGUAGE asks for Japanese, yet the stored choice of Ukrainian is shown.
    Locale({{"LANGUAGE", "ja"}});
    EXPECT_EQ(Started(), "uk");
    EXPECT_EQ(Started("zh"), "zh");
    EXPECT_EQ(Started(), "uk");  // the command line is for that run only
}

TEST_F(LanguageChoiceTest, ACommandLineLanguageTheGameLacksStopsTheStartNamingTheOnesItHas) {
    try {
        // The start must throw here. The line after it is reached only if the unknown code was
        // accepted, and an exception of another type would fail the test as well.
        Started("xx");
        ADD_FAILURE() << "--language xx was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "--language xx: no such translation (there are en, ja, ru, uk, zh)");
    }
}

}  // namespace
}  // namespace hexfall::test
