/*
 * Turns names and JSON descriptions into materials, textures and primitive meshes, and keeps them
 * in three maps so that equal requests return the same object. Loading a material parses its JSON,
 * and a texture named there goes through the texture map in turn; inline materials take the same
 * path but are not kept themselves. An entry is stored only once it is complete, so a failed load
 * leaves no trace of itself and the next request tries again.
 */
#include "engine/render/render_assets.hpp"

#include <functional>
#include <stdexcept>

#include "engine/core/asset_error.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/primitives.hpp"

namespace engine::render {
namespace {

// Reads one optional field. A description that is not an object, such as a bare primitive name,
// yields the fallback for each key. Conversion errors get the key put in front, so the message
// tells which field was bad.
template <class T>
T Get(const nlohmann::json& desc, const char* key, T fallback) {
    if (!desc.is_object() || !desc.contains(key))
        return fallback;
    T value = fallback;
    try {
        detail::FromJson(desc[key], value);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string("\"") + key + "\": " + e.what());
    }
    return value;
}

// Maps a field's text to an enum value by exact, case-sensitive match. An absent or empty text
// means the fallback, while an unlisted one throws rather than being silently replaced.
template <class E>
E Choice(const nlohmann::json& desc, const char* key, E fallback,
         std::initializer_list<std::pair<const char*, E>> names) {
    const std::string value = Get<std::string>(desc, key, "");
    if (value.empty())
        return fallback;
    for (const auto& [name, e] : names)
        if (value == name)
            return e;
    throw std::runtime_error(std::string("\"") + key + "\": unknown value \"" + value + "\"");
}

}  // namespace

RenderAssets::RenderAssets(Resources& resources) : _resources(resources) {}

std::shared_ptr<Material> RenderAssets::LoadMaterial(std::string_view path) {
    if (auto it = _materials.find(path); it != _materials.end())
        return it->second;
    const auto json = _resources.LoadJson(path);
    std::shared_ptr<Material> material;
    try {
        material = ParseMaterial(*json);
    } catch (const AssetError&) {
        // Passed on unchanged so that an error from the texture load keeps naming the picture
        // instead of the material file.
        throw;
    } catch (const std::runtime_error& e) {
        throw AssetError(_resources.ResourceFile(path, ".json").string(), "", "", e.what());
    }
    material->name = std::string(path);
    _materials.emplace(std::string(path), material);
    return material;
}

// Makes a new Material on each call, so two equal inline descriptions can be changed separately,
// though they share their texture.
std::shared_ptr<Material> RenderAssets::ParseMaterial(const nlohmann::json& desc) {
    if (!desc.is_object())
        throw std::runtime_error("expected a material object");
    auto material = std::make_shared<Material>();
    material->name = Get<std::string>(desc, "name", "");
    material->color = Get<Color>(desc, "color", Color{});
    material->shading = Choice(
        desc, "shading", Shading::Lit,
        {{"Lit", Shading::Lit}, {"Unlit", Shading::Unlit}, {"Transparent", Shading::Transparent}});
    const std::string texture = Get<std::string>(desc, "texture", "");
    // The sampling fields are read only when a texture is named.
    if (!texture.empty()) {
        const auto filter =
            Choice(desc, "filter", TextureFilter::Linear,
                   {{"Point", TextureFilter::Point}, {"Linear", TextureFilter::Linear}});
        const auto wrap = Choice(desc, "wrap", TextureWrap::Repeat,
                                 {{"Clamp", TextureWrap::Clamp}, {"Repeat", TextureWrap::Repeat}});
        material->texture = LoadTexture(texture, filter, wrap);
    }
    return material;
}

std::shared_ptr<Texture> RenderAssets::LoadTexture(std::string_view path, TextureFilter filter,
                                                   TextureWrap wrap) {
    // Sampling is part of the key, as in "Textures/CellPalette|point|clamp", so one picture used
    // with two filters becomes two textures.
    std::string key(path);
    key += filter == TextureFilter::Point ? "|point" : "|linear";
    key += wrap == TextureWrap::Clamp ? "|clamp" : "|repeat";
    if (auto it = _textures.find(key); it != _textures.end())
        return it->second;
    const auto file = _resources.ResourceFile(path, ".png");
    Image image;
    try {
        image = LoadPng(file);
    } catch (const std::runtime_error& e) {
        // The picture's own messages begin with its file, which the asset error names already.
        std::string why = e.what();
        if (const std::string prefix = file.string() + ": "; why.starts_with(prefix))
            why.erase(0, prefix.size());
        throw AssetError(file.string(), "", "", why);
    }
    auto texture = std::make_shared<Texture>(std::move(image), filter, wrap);
    texture->name = std::string(path);
    _textures.emplace(std::move(key), texture);
    return texture;
}

std::shared_ptr<Mesh> RenderAssets::Primitive(const nlohmann::json& desc) {
    // Keyed by what the mesh is made of rather than by the printed description: printing it
    // cost more than the rest of building a tile.
    PrimitiveKey key;
    // A plain "Box" and {"primitive": "Box"} end up with the same key and therefore the same mesh.
    key.type = desc.is_string() ? desc.get<std::string>() : Get<std::string>(desc, "primitive", "");
    auto& n = key.numbers;
    // The fallback's type decides how the field is read: 0.5f reads a float, 24 an int. Both widen
    // to double without loss, so casting back below gives the same number.
    auto number = [&desc](const char* name, auto fallback) {
        return static_cast<double>(Get(desc, name, fallback));
    };
    auto f = [&n](std::size_t at) { return static_cast<float>(n[at]); };
    auto i = [&n](std::size_t at) { return static_cast<int>(n[at]); };
    // Each kind's numbers, and how its geometry is made from them when no mesh is kept yet.
    std::function<std::shared_ptr<const MeshGeometry>()> make;
    // Slots a kind does not use stay zero. {"primitive": "HexPrism", "height": 0.4} gives {0.866f,
    // 0.4f, 0, 0}, the same key as when innerRadius is written out with its default.
    if (key.type == "HexPrism") {
        n = {number("innerRadius", 0.866f), number("height", 0.5f)};
        // Refers to this call's locals and reads the numbers only when run, so it must not outlive
        // the function.
        make = [&] { return primitives::HexPrism(f(0), f(1)); };
    } else if (key.type == "Box") {
        const Vec3 size = Get(desc, "size", Vec3{1.0f});
        n = {size.x, size.y, size.z};
        make = [&] { return primitives::Box(Vec3{f(0), f(1), f(2)}); };
    } else if (key.type == "Sphere") {
        n = {number("radius", 0.5f), number("segments", 24), number("rings", 12)};
        make = [&] { return primitives::Sphere(f(0), i(1), i(2)); };
    } else if (key.type == "Cylinder") {
        n = {number("radius", 0.5f), number("height", 1.0f), number("segments", 24)};
        make = [&] { return primitives::Cylinder(f(0), f(1), i(2)); };
    } else if (key.type == "Capsule") {
        n = {number("radius", 0.5f), number("height", 2.0f), number("segments", 16),
             number("rings", 8)};
        make = [&] { return primitives::Capsule(f(0), f(1), i(2), i(3)); };
    } else if (key.type == "Plane") {
        n = {number("size", 1.0f), number("divisions", 1)};
        make = [&] { return primitives::Plane(f(0), i(1)); };
    } else if (key.type == "Quad") {
        n = {number("size", 1.0f)};
        make = [&] { return primitives::Quad(f(0)); };
    } else {
        // A description without a "primitive" name ends here too.
        throw std::runtime_error("unknown primitive mesh \"" + key.type + "\"");
    }
    if (auto it = _meshes.find(key); it != _meshes.end())
        return it->second;
    // Geometry is built only on a miss, before the key is moved into the map.
    auto mesh = std::make_shared<Mesh>(make());
    _meshes.emplace(std::move(key), mesh);
    return mesh;
}

}  // namespace engine::render
