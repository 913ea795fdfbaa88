/*
 * Builds translation keys and resource paths from a record's identifier and sub-folder, then
 * resolves them. Texts go through the registry's localisation manager, while templates and icons
 * go through the resources of the catalogue the record was loaded into. Each route has a fallback:
 * the key itself for a text, none for a file.
 */
#include "core/data/static/base_static_data.hpp"

#include "core/data/static/static_data_container.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/localization_manager.hpp"

namespace vinto::core::Data::Static {

std::string Translate(const std::string& key) {
    auto* registry = Managers::GameManager::instance();
    // The registry is tested first because the second test calls into it.
    if (!registry || !registry->HasManager<Managers::LocalizationManager>())
        return key;
    return registry->GetManager<Managers::LocalizationManager>()->GetTranslation(key);
}

std::string BaseStaticData::Path() const {
    return "Prefabs/" + GetTemplateSubFolderName() + "/" + Ident;
}

// The name and description keys, the icon path and the default Path() all use this, so one
// override moves them together.
std::string BaseStaticData::GetTemplateSubFolderName() const {
    return Type;
}

std::string BaseStaticData::NameKey() const {
    return GetTemplateSubFolderName() + "." + Ident + ".Name";
}

std::string BaseStaticData::DescriptionKey() const {
    return GetTemplateSubFolderName() + "." + Ident + ".Description";
}

std::string BaseStaticData::Name() const {
    return Translate(NameKey());
}

std::string BaseStaticData::Description() const {
    return Translate(DescriptionKey());
}

std::string BaseStaticData::IconPath() const {
    return "Icons/" + GetTemplateSubFolderName() + "/" + Ident;
}

engine::TemplatePtr BaseStaticData::Template() const {
    // A record without a catalogue has no resources, so it yields no template.
    engine::Resources* resources = _catalogue ? _catalogue->GetResources() : nullptr;
    const std::string path = Path();
    if (!resources || !resources->Exists(path))
        return nullptr;
    return resources->LoadTemplate(path);
}

std::optional<std::filesystem::path> BaseStaticData::Icon() const {
    engine::Resources* resources = _catalogue ? _catalogue->GetResources() : nullptr;
    const std::string path = IconPath();
    // IconPath() carries no extension, so ".png" must be passed both here and to ResourceFile.
    if (!resources || !resources->Exists(path, ".png"))
        return std::nullopt;
    return resources->ResourceFile(path, ".png");
}

}  // namespace vinto::core::Data::Static
