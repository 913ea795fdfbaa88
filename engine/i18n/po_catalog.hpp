#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/i18n/plural_rule.hpp"

namespace engine::i18n {

/// One language's translations, read from a gettext .po file. Keys are the entries' msgid
/// (with "msgctxt" joined in front by '\x04', as gettext does); the values are msgstr, or
/// msgstr[0…] for counted texts. Untranslated (empty) and fuzzy entries are left out, so the
/// lookup falls back for them.
struct PoCatalog {
    std::string language;  ///< the file's name without ".po" ("ru", "zh")
    std::string name;      ///< its own name for itself ("X-Language-Name": "Русский")
    PluralRule plural;     ///< "Plural-Forms"
    /// "X-Ordinal-Forms", written like Plural-Forms: which "Ordinal.<form>" entry places take.
    PluralRule ordinal;
    std::map<std::string, std::vector<std::string>, std::less<>> texts;

    /// The text for `key`, or nothing when the catalogue has none.
    [[nodiscard]] const std::string* Find(std::string_view key) const;
    /// The form of a counted text for `n`, or nothing.
    [[nodiscard]] const std::string* FindCounted(std::string_view key, long long n) const;
};

/// Parses a .po file's text. Throws engine::AssetError naming `file`, the line and what is
/// wrong with it.
PoCatalog ParsePo(std::string_view text, const std::string& file, std::string language);

}  // namespace engine::i18n
