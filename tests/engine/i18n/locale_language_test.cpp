#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/i18n/locale_language.hpp"

namespace hexfall::test {
namespace {

TEST(LocaleLanguageTest, FollowsLanguageThenLcAllThenLcMessagesThenLang) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::optional<std::string> language;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANG", "zh_CN.UTF-8"}}, "zh"},
        {{{"LANG", "uk_UA.UTF-8@euro"}}, "uk"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "ja"},
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LC_ALL", "uk_UA.UTF-8"}}, "uk"},
        {{{"LC_ALL", "uk_UA.UTF-8"}, {"LANGUAGE", "ja:ru"}}, "ja"},
        // The first LANGUAGE entry the game has wins; unknown ones are passed over.
        {{{"LANGUAGE", "fr:de::zh_CN"}, {"LANG", "ru_RU.UTF-8"}}, "zh"},
        {{{"LANGUAGE", "fr"}, {"LANG", "ru_RU.UTF-8"}}, "ru"},
        // The first set locale variable decides, even for a language the game lacks.
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, std::nullopt},
        {{{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, "ja"},
        // A full name the game has is taken as it is.
        {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
    };
    const auto available = [](std::string_view code) {
        return code == "en" || code == "ru" || code == "uk" || code == "zh" || code == "ja" ||
               code == "pt_BR";
    };
    for (const Case& c : cases) {
        const auto environment = [&c](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        std::string shown;
        for (const auto& [name, value] : c.environment)
            shown += name + "=" + value + " ";
        EXPECT_EQ(engine::i18n::LocaleLanguage(environment, available), c.language) << shown;
    }
}

}  // namespace
}  // namespace hexfall::test
