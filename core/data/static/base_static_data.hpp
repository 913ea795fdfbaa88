#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/resources.hpp"

namespace vinto::core::Data::Static {

class StaticDataContainer;

/// A designer record with an identity: `Ident` (unique within its list, the value stored in the
/// player's saves) and `Type` (its designer category). Keys and resource paths are formed from
/// them on every access; nothing is cached. A record belongs to the catalogue that loaded it and
/// lives as long as that catalogue.
class BaseStaticData {
  public:
    BaseStaticData() = default;
    BaseStaticData(std::string ident, std::string type)
        : Ident(std::move(ident)), Type(std::move(type)) {}
    virtual ~BaseStaticData() = default;
    BaseStaticData(const BaseStaticData&) = default;
    BaseStaticData& operator=(const BaseStaticData&) = default;

    std::string Ident;
    std::string Type;

    /// "Prefabs/" + sub-folder + "/" + Ident.
    [[nodiscard]] virtual std::string Path() const;
    /// The sub-folder of keys and paths: `Type` here; fixed names in the heirs that override it.
    [[nodiscard]] virtual std::string GetTemplateSubFolderName() const;

    /// sub-folder + "." + Ident + ".Name"
    [[nodiscard]] std::string NameKey() const;
    /// sub-folder + "." + Ident + ".Description"
    [[nodiscard]] std::string DescriptionKey() const;
    /// The translations of NameKey and DescriptionKey (the key itself when nothing translates it).
    [[nodiscard]] std::string Name() const;
    [[nodiscard]] std::string Description() const;
    /// "Icons/" + sub-folder + "/" + Ident.
    [[nodiscard]] std::string IconPath() const;

    /// The template at Path(), or none when the catalogue's resources hold no such file.
    [[nodiscard]] engine::TemplatePtr Template() const;
    /// The image file of the icon at IconPath() (".png"), or none when there is none.
    [[nodiscard]] std::optional<std::filesystem::path> Icon() const;

    /// The catalogue the record was loaded into (none for a record built on its own).
    [[nodiscard]] const StaticDataContainer* Catalogue() const { return _catalogue; }
    void SetCatalogue(const StaticDataContainer* catalogue) { _catalogue = catalogue; }

  private:
    const StaticDataContainer* _catalogue = nullptr;
};

/// Translation of `key` by the registry's localisation manager; the key itself when there is no
/// registry or no localisation manager (tools and tests).
std::string Translate(const std::string& key);

}  // namespace vinto::core::Data::Static
