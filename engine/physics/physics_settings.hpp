#pragma once

#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/math.hpp"
#include "engine/physics/layers.hpp"

namespace engine::physics {

/// World-wide physics settings: gravity, the layer names and which layers collide. The game's
/// values live in assets/Resources/PhysicsSettings.json:
///   {"gravity": [0, -9.81, 0], "queriesHitTriggers": true,
///    "layers": {"CELL": 8, ...},
///    "collisions": {"CHARACTER": ["CELL", "CHARACTER", ...], ...}}
/// "layers" adds names to the project's (Layers). "collisions" lists, per layer, the layers it
/// collides with; a listed pair collides both ways, every pair not listed does not (neither
/// contacts nor trigger reports). Without "collisions" the default matrix stays.
struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};  ///< m/s²
    bool queriesHitTriggers = true;    ///< what QueryTriggers::UseGlobal means
    std::array<std::string, kLayerCount> layerNames{};
    std::array<LayerMask, kLayerCount> collisionMatrix{};  ///< row n: layers that layer n meets

    /// Without a settings file: the project's layer names; every layer collides with every
    /// other except IGNORE_ALL, which collides with nothing.
    static PhysicsSettings Defaults();
    /// Parses the file's JSON; throws AssetError naming `file` and the faulty field.
    static PhysicsSettings FromJson(const nlohmann::json& json, const std::string& file);

    void SetCollision(int layerA, int layerB, bool collide);
    [[nodiscard]] bool Collides(int layerA, int layerB) const;
    /// The layer of that name, or -1.
    [[nodiscard]] int LayerFromName(std::string_view name) const;
};

}  // namespace engine::physics
