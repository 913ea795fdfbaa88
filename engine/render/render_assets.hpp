#pragma once

#include <array>
#include <compare>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"

namespace engine {
class Resources;
}

namespace engine::render {

/// Materials, textures and primitive meshes by name, loaded once and shared for the engine's
/// life: every tile naming "Materials/Tile" gets the same Material object. Works headless
/// (pictures are decoded on the CPU). Errors are std::runtime_error naming the file or desc.
class RenderAssets {
  public:
    explicit RenderAssets(Resources& resources);

    /// Resources/<path>.json, e.g. "Materials/Tile" (format in docs/rendering.md).
    std::shared_ptr<Material> LoadMaterial(std::string_view path);
    /// A material described inline: {"color", "texture", "filter", "wrap", "shading"}.
    std::shared_ptr<Material> ParseMaterial(const nlohmann::json& desc);
    /// Resources/<path>.png with the given sampling, e.g. "Textures/CellPalette".
    std::shared_ptr<Texture> LoadTexture(std::string_view path, TextureFilter filter,
                                         TextureWrap wrap);
    /// A shared mesh of a primitive: "HexPrism" or {"primitive": "HexPrism", "height": 0.4}.
    std::shared_ptr<Mesh> Primitive(const nlohmann::json& desc);

  private:
    /// A primitive's kind and its numbers (floats and counts alike, exact in a double).
    struct PrimitiveKey {
        std::string type;
        std::array<double, 4> numbers{};
        auto operator<=>(const PrimitiveKey&) const = default;
    };

    Resources& _resources;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> _materials;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
    std::map<PrimitiveKey, std::shared_ptr<Mesh>> _meshes;
};

}  // namespace engine::render
