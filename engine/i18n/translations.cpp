/*
 * Keeps the loaded catalogues in one map and answers text lookups from it. LoadFolder parses a
 * folder's .po files and hands the results to Add, which stores them by language code. SetLanguage
 * changes just the code in _language; the lookups find the catalogue by that code on every call,
 * then try English. Loading must come before SetLanguage, which refuses a code the map does not
 * hold.
 */
#include "engine/i18n/translations.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/asset_error.hpp"
#include "engine/core/engine.hpp"

namespace engine::i18n {

void Translations::LoadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw AssetError(folder.string(), "", "", "no translations folder (*.po files) here");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".po")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the load order, and so the first file to raise
    // an error, repeatable.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Tests the file stream, not `text`: an empty file sets the fail bit on `text` alone and
        // still goes to ParsePo.
        if (!in)
            throw AssetError(file.string(), "", "", "cannot be read");
        Add(ParsePo(text.str(), file.string(), file.stem().string()));
    }
    if (!Catalog(kFallback))
        throw AssetError((folder / "en.po").string(), "", "",
                         "missing: English is the language every text falls back to");
}

void Translations::Add(PoCatalog catalog) {
    // Copied, not moved, so the stored catalogue keeps its own `language`.
    std::string code = catalog.language;
    _catalogs.insert_or_assign(std::move(code), std::move(catalog));
    // A new or replaced catalogue can change texts already shown, so the version rises here too,
    // though languageChanged is not raised.
    ++_version;
}

std::vector<const PoCatalog*> Translations::Languages() const {
    std::vector<const PoCatalog*> out;
    if (const PoCatalog* english = Catalog(kFallback))
        out.push_back(english);
    for (const auto& [code, catalog] : _catalogs)
        if (code != kFallback)
            out.push_back(&catalog);
    return out;
}

bool Translations::HasLanguage(std::string_view code) const {
    return Catalog(code) != nullptr;
}

bool Translations::SetLanguage(std::string_view code) {
    if (!HasLanguage(code))
        return false;
    if (_language != code) {
        _language = std::string(code);
        // Raised before the event, so a listener that reads Version() already sees the new number.
        ++_version;
        languageChanged.Invoke();
    }
    return true;
}

const PoCatalog* Translations::Catalog(std::string_view code) const {
    const auto found = _catalogs.find(code);
    return found == _catalogs.end() ? nullptr : &found->second;
}

const PoCatalog* Translations::Current() const {
    return Catalog(_language);
}

std::string Translations::Translate(std::string_view key) const {
    for (const PoCatalog* catalog : {Current(), Catalog(kFallback)})
        if (catalog)
            if (const std::string* text = catalog->Find(key))
                return *text;
    return std::string(key);
}

bool Translations::Knows(std::string_view key) const {
    return std::any_of(_catalogs.begin(), _catalogs.end(),
                       [key](const auto& entry) { return entry.second.Find(key) != nullptr; });
}

std::string Translations::Counted(std::string_view key, long long n) const {
    for (const PoCatalog* catalog : {Current(), Catalog(kFallback)})
        if (catalog)
            if (const std::string* text = catalog->FindCounted(key, n))
                return Substitute(*text, {{"n", std::to_string(n)}});
    return std::string(key);
}

std::string Translations::Ordinal(long long n) const {
    for (const PoCatalog* catalog : {Current(), Catalog(kFallback)}) {
        if (!catalog)
            continue;
        // The key is built per catalogue because form numbers belong to that catalogue's rule: if
        // it gives 1 for n = 2, the entry is "Ordinal.1", and "%n%nd" becomes "2nd".
        const std::string key = "Ordinal." + std::to_string(catalog->ordinal.FormFor(n));
        if (const std::string* text = catalog->Find(key))
            return Substitute(*text, {{"n", std::to_string(n)}});
    }
    return std::to_string(n);
}

std::string EngineText(const Engine& engine, std::string_view key, std::string_view english) {
    const auto* translations = engine.FindSubsystem<Translations>();
    return translations && translations->Knows(key) ? translations->Translate(key)
                                                    : std::string(english);
}

std::string Substitute(std::string text,
                       const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values) {
        const std::string marker = "%" + name + "%";
        // The search resumes behind the inserted value, so a value containing its own marker
        // cannot loop forever. With n = 12, "%n% of %n%" becomes "12 of %n%", and the search from
        // 2 finds the next marker at 6.
        for (std::size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + value.size()))
            text.replace(at, marker.size(), value);
    }
    return text;
}

}  // namespace engine::i18n
