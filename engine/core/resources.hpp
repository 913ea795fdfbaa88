#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// Only the declarations: the whole of nlohmann/json.hpp is heavy, and most files that reach this
// header through engine/core/engine.hpp never look inside a JSON value.
#include <nlohmann/json_fwd.hpp>

namespace engine {

/// No asset file of the game comes near these; larger or deeper ones are refused unread.
inline constexpr std::size_t kMaxAssetFileBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxAssetJsonDepth = 128;

struct Template;  // engine/core/template.hpp
using TemplatePtr = std::shared_ptr<const Template>;

/// Read-only game assets below one folder: Resources/ (by resource path, without extension)
/// and Scenes/. Parsed files are cached for the life of the engine.
class Resources {
  public:
    explicit Resources(std::filesystem::path assetDir);

    [[nodiscard]] const std::filesystem::path& AssetDir() const { return _assetDir; }
    /// File of a resource path with the given extension: "Sounds/Pop", ".wav".
    [[nodiscard]] std::filesystem::path ResourceFile(std::string_view path,
                                                     std::string_view extension) const;
    [[nodiscard]] bool Exists(std::string_view path, std::string_view extension = ".json") const;

    /// A template by resource path; throws AssetError when missing or not valid JSON.
    TemplatePtr LoadTemplate(std::string_view path);
    /// Whether `source` is the template this loaded for its path (and so never changes).
    [[nodiscard]] bool Holds(const Template& source) const;
    /// A JSON resource by path ("StaticData"); throws AssetError when missing or malformed.
    std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);
    /// The description of a scene ("SampleScene" -> Scenes/SampleScene.json).
    std::shared_ptr<const nlohmann::json> LoadScene(std::string_view name);

    /// Reads and parses a JSON file; errors name the file and the line. Only a regular file of
    /// at most kMaxAssetFileBytes, nested at most kMaxAssetJsonDepth deep, is read.
    static nlohmann::json ParseFile(const std::filesystem::path& file);
    /// Parses the text of an asset file (named `file` in errors), refusing it when nested
    /// deeper than kMaxAssetJsonDepth.
    static nlohmann::json ParseText(std::string_view text, const std::string& file);

  private:
    std::filesystem::path _assetDir;
    std::map<std::string, TemplatePtr, std::less<>> _templates;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> _json;
};

}  // namespace engine
