// Every word a template shows is a translation key English has, so no window shows a raw key
// and none shows English in another language.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/i18n/translations.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/translations.hpp"

namespace hexfall::test {
namespace {

// A word is two letters or more in a row (a lone "X" is the close cross, "A" a key's name):
// Latin, Cyrillic or Japanese and Chinese letters, so a word in any of the game's languages left
// in a template is found; symbols such as ★ or ▶ are no letters.
bool HasWord(const std::string& text) {
    int run = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        const bool letter = (code < 0x80 && std::isalpha(static_cast<int>(code))) ||
                            (code >= 0x400 && code <= 0x4FF) ||
                            (code >= 0x3040 && code <= 0x30FF) ||
                            (code >= 0x4E00 && code <= 0x9FFF);
        run = letter ? run + 1 : 0;
        if (run >= 2)
            return true;
    }
    return false;
}

void CollectTexts(const nlohmann::json& node, const std::string& where,
                  std::vector<std::pair<std::string, std::string>>& out) {
    if (node.is_object()) {
        const std::string here = node.contains("name") && node["name"].is_string()
                                     ? where + "/" + node["name"].get<std::string>()
                                     : where;
        if (node.contains("text") && node["text"].is_string())
            out.emplace_back(here, node["text"].get<std::string>());
        if (node.contains("Texts") && node["Texts"].is_array())
            for (const auto& text : node["Texts"])
                if (text.is_string())
                    out.emplace_back(here, text.get<std::string>());
        for (const auto& [key, value] : node.items())
            CollectTexts(value, here, out);
    } else if (node.is_array()) {
        for (const auto& value : node)
            CollectTexts(value, where, out);
    }
}

TEST(TranslatedTemplatesTest, EveryWordATemplateShowsIsAKeyEnglishTranslates) {
    engine::Engine engine;
    LoadTranslations(engine);
    const auto& translations = engine.GetSubsystem<engine::i18n::Translations>();
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(AssetDir()))
        if (entry.path().extension() == ".json" &&
            entry.path().string().find("StaticData") == std::string::npos) {
            std::ifstream in(entry.path());
            CollectTexts(nlohmann::json::parse(in),
                         std::filesystem::relative(entry.path(), AssetDir()).string(), texts);
        }
    ASSERT_GT(texts.size(), 50u);
    int keys = 0;
    for (const auto& [where, text] : texts) {
        if (!HasWord(text))
            continue;
        ++keys;
        EXPECT_TRUE(translations.Knows(text)) << where << ": \"" << text << "\" is not a key";
    }
    EXPECT_GT(keys, 50);
}

}  // namespace
}  // namespace hexfall::test
