#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/i18n/po_catalog.hpp"

namespace engine {
class Engine;
}

namespace engine::i18n {

/// The game's languages and the one being shown. Texts are looked up by key in the current
/// language, then in English, and a key no catalogue holds is shown as itself (symbols such as
/// "★" or "0" in templates are their own key). Labels made from templates look their text up
/// when built and again after each change of language.
class Translations : public Subsystem {
  public:
    /// The language every key must have and every lookup falls back to.
    static constexpr const char* kFallback = "en";

    explicit Translations(Engine& /*engine*/) {}

    /// Reads every *.po file of `folder` (named by language: "ru.po"); throws engine::AssetError
    /// for a file it cannot read.
    void LoadFolder(const std::filesystem::path& folder);
    void Add(PoCatalog catalog);

    /// The loaded languages by code, English first.
    [[nodiscard]] std::vector<const PoCatalog*> Languages() const;
    [[nodiscard]] bool HasLanguage(std::string_view code) const;
    [[nodiscard]] const std::string& Language() const { return _language; }
    /// Shows `code` from now on, if it is loaded (else nothing changes); says whether it is.
    bool SetLanguage(std::string_view code);
    /// Changes with every switch of language, so a label can tell its text is stale.
    [[nodiscard]] int Version() const { return _version; }

    /// The text for `key`: the current language's, else English, else the key itself.
    [[nodiscard]] std::string Translate(std::string_view key) const;
    /// Whether some catalogue translates `key`.
    [[nodiscard]] bool Knows(std::string_view key) const;
    /// A counted text in the form the language uses for `n`, with "%n%" replaced by `n`.
    [[nodiscard]] std::string Counted(std::string_view key, long long n) const;
    /// The ordinal of a place ("2nd", "2-е", "第2名", "2位"): the catalogue's "Ordinal.<form>"
    /// entry for the form its X-Ordinal-Forms rule gives `n`, with "%n%" replaced.
    [[nodiscard]] std::string Ordinal(long long n) const;

    /// Raised after the language changed.
    Event<> languageChanged;

  private:
    [[nodiscard]] const PoCatalog* Current() const;
    [[nodiscard]] const PoCatalog* Catalog(std::string_view code) const;

    std::map<std::string, PoCatalog, std::less<>> _catalogs;
    std::string _language = kFallback;
    int _version = 0;
};

/// The text for `key` in the language shown when `engine` has translations that know it, else
/// `english`: the engine's own few texts must read well without any catalogue.
std::string EngineText(const Engine& engine, std::string_view key, std::string_view english);

/// Replaces each "%name%" of `text` with its value.
std::string Substitute(std::string text,
                       const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace engine::i18n
