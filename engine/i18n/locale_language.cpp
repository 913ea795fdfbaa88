/*
 * Picks a language from environment variables, reading them and testing candidates through the two
 * callbacks it is given, so it touches no global state itself.
 */
#include "engine/i18n/locale_language.hpp"

#include <vector>

namespace engine::i18n {

namespace {

// Empty parts are skipped, so "de::fr:" gives "de" and "fr".
std::vector<std::string> Split(std::string_view list) {
    std::vector<std::string> out;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (colon != 0)
            out.emplace_back(list.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        list.remove_prefix(colon + 1);
    }
    return out;
}

std::optional<std::string> Match(std::string name,
                                 const std::function<bool(std::string_view)>& available) {
    name = name.substr(0, name.find_first_of(".@"));
    // Compared after the encoding is cut off, so "C.UTF-8" also becomes "en".
    if (name == "C" || name == "POSIX")
        name = "en";
    if (name.empty())
        return std::nullopt;
    if (available(name))
        return name;
    const std::string language = name.substr(0, name.find('_'));
    // A name without a country part has already been tried whole, so it is not asked about twice.
    if (language != name && available(language))
        return language;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> LocaleLanguage(
    const std::function<const char*(const char*)>& environment,
    const std::function<bool(std::string_view)>& available) {
    const auto value = [&](const char* name) -> std::string_view {
        const char* text = environment(name);
        return text ? text : "";
    };
    for (const std::string& name : Split(value("LANGUAGE")))
        if (auto found = Match(name, available))
            return found;
    // Unlike the list above, the first variable that is set decides alone: if LC_ALL names an
    // unavailable language, LANG is not consulted.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const std::string_view locale = value(variable); !locale.empty())
            return Match(std::string(locale), available);
    return std::nullopt;
}

}  // namespace engine::i18n
