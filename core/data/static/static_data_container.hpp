#pragma once

#include <memory>

#include "core/managers/i_base_manager.hpp"
#include "engine/core/resources.hpp"

namespace vinto::core::Data::Static {

/// The designer catalogue, read from the resource "StaticData". Its records are still to come;
/// for now it only checks that the resource exists and is valid JSON.
class StaticDataContainer : public Managers::IBaseManager {
public:
    /// Loads the catalogue resource `path` as this container type; throws AssetError.
    template <class T>
    static std::unique_ptr<T> LoadResource(engine::Resources& resources, const char* path) {
        auto container = std::make_unique<T>();
        container->Load(*resources.LoadJson(path), resources.ResourceFile(path, ".json").string());
        return container;
    }

    virtual void Load(const nlohmann::json& /*document*/, const std::string& /*file*/) {}
};

}  // namespace vinto::core::Data::Static
