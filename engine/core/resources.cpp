/*
 * Turns JSON files below one asset folder into shared, read-only documents. A loader looks in its
 * map first; on a miss ParseFile does a size-limited read and ParseText checks the nesting before
 * it parses. A result enters the map only after the last check has passed, so a failed load throws
 * AssetError, leaves no entry, and is tried afresh on the next call.
 */
#include "engine/core/resources.hpp"

#include "engine/core/asset_error.hpp"
#include "engine/core/bounded_read.hpp"
#include "engine/core/json_depth.hpp"
#include "engine/core/template.hpp"

namespace engine {

Resources::Resources(std::filesystem::path assetDir) : _assetDir(std::move(assetDir)) {}

std::filesystem::path Resources::ResourceFile(std::string_view path,
                                              std::string_view extension) const {
    // The extension is appended as text, so a dot already in the name survives: "Props/Box.v2"
    // with ".json" gives "Props/Box.v2.json".
    return _assetDir / "Resources" / (std::string(path) + std::string(extension));
}

// Asks the disk, not the caches; a folder with that name counts as absent.
bool Resources::Exists(std::string_view path, std::string_view extension) const {
    return std::filesystem::is_regular_file(ResourceFile(path, extension));
}

nlohmann::json Resources::ParseFile(const std::filesystem::path& file) {
    const files::BoundedRead read = files::ReadBoundedFile(file, kMaxAssetFileBytes);
    if (read.status == files::BoundedRead::Status::Missing)
        throw AssetError(file.string(), "", "", "cannot open file: no such file");
    if (read.status == files::BoundedRead::Status::Refused)
        throw AssetError(file.string(), "", "", "cannot use it: " + read.why);
    return ParseText(read.bytes, file.string());
}

nlohmann::json Resources::ParseText(std::string_view text, const std::string& file) {
    // Parsing, copying and printing a document recurse once per level: a text nested deep
    // enough would overflow the stack before any field of it is looked at.
    if (JsonNestingDepth(text) > kMaxAssetJsonDepth)
        throw AssetError(file, "", "",
                         "nested deeper than " + std::to_string(kMaxAssetJsonDepth) + " levels");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax: a number too large for any type (1E400) fails the parse as well.
        throw AssetError(file, "", "", std::string("not valid JSON: ") + e.what());
    }
}

TemplatePtr Resources::LoadTemplate(std::string_view path) {
    if (auto it = _templates.find(path); it != _templates.end())
        return it->second;
    const auto file = ResourceFile(path, ".json");
    auto loaded = std::make_shared<Template>();
    loaded->path = std::string(path);
    loaded->file = file.string();
    loaded->root = ParseFile(file);
    if (!loaded->root.is_object())
        throw AssetError(loaded->file, "", "", "a template must describe one object");
    _templates.emplace(std::string(path), loaded);
    return loaded;
}

// Compares addresses, not contents: a template built elsewhere that carries the same path gives
// false.
bool Resources::Holds(const Template& source) const {
    const auto it = _templates.find(source.path);
    return it != _templates.end() && it->second.get() == &source;
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view path) {
    if (auto it = _json.find(path); it != _json.end())
        return it->second;
    auto parsed = std::make_shared<const nlohmann::json>(ParseFile(ResourceFile(path, ".json")));
    _json.emplace(std::string(path), parsed);
    return parsed;
}

std::shared_ptr<const nlohmann::json> Resources::LoadScene(std::string_view name) {
    // Scenes share the map with LoadJson. The prefix keeps a scene "Menu", stored as
    // "#scene:Menu", apart from a resource "Menu".
    const std::string key = "#scene:" + std::string(name);
    if (auto it = _json.find(key); it != _json.end())
        return it->second;
    const auto file = _assetDir / "Scenes" / (std::string(name) + ".json");
    auto parsed = std::make_shared<const nlohmann::json>(ParseFile(file));
    // The order matters: indexing a const document is only defined for an object that has the key,
    // so both are established before "objects" is read.
    if (!parsed->is_object() || !parsed->contains("objects") || !(*parsed)["objects"].is_array())
        throw AssetError(file.string(), "", "objects", "a scene needs an array of objects");
    _json.emplace(key, parsed);
    return parsed;
}

}  // namespace engine
