/*
 * Builds the physics settings from fixed defaults, or from a JSON object laid over those defaults,
 * and answers which layers collide. The parse order matters: layer names are stored before the
 * collision lists are read, because the lists refer to layers by name. The matrix holds one bit
 * mask per layer, and SetCollision writes a pair into both rows to keep it symmetric. A malformed
 * field ends the parse with an exception, so the caller never receives half-read settings.
 */
#include "engine/physics/physics_settings.hpp"

#include "engine/core/asset_error.hpp"

namespace engine::physics {

PhysicsSettings PhysicsSettings::Defaults() {
    PhysicsSettings settings;
    settings.layerNames[Layers::Default] = "Default";
    settings.layerNames[Layers::WATER] = "WATER";
    settings.layerNames[Layers::CELL] = "CELL";
    settings.layerNames[Layers::CHARACTER] = "CHARACTER";
    settings.layerNames[Layers::BOOSTER] = "BOOSTER";
    settings.layerNames[Layers::IGNORE_ALL] = "IGNORE_ALL";
    // Bit 31 is missing from this mask and row 31 is zero, so both halves of a pair with
    // IGNORE_ALL agree. The other rows keep their own bit, so those layers also meet themselves.
    const LayerMask everyone = ~LayerBit(Layers::IGNORE_ALL);
    for (int layer = 0; layer < kLayerCount; ++layer)
        settings.collisionMatrix[layer] = layer == Layers::IGNORE_ALL ? 0 : everyone;
    return settings;
}

PhysicsSettings PhysicsSettings::FromJson(const nlohmann::json& json, const std::string& file) {
    // Throws on every call, so the code after a failed check never runs.
    auto fail = [&file](const std::string& field, const std::string& what) -> void {
        throw AssetError(file, "", field, what);
    };
    if (!json.is_object())
        fail("", "expected an object");

    PhysicsSettings settings = Defaults();
    if (json.contains("gravity")) {
        const auto& g = json["gravity"];
        if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() ||
            !g[2].is_number())
            fail("gravity", "expected [x, y, z]");
        settings.gravity = Vec3(g[0].get<float>(), g[1].get<float>(), g[2].get<float>());
    }
    if (json.contains("queriesHitTriggers")) {
        if (!json["queriesHitTriggers"].is_boolean())
            fail("queriesHitTriggers", "expected true or false");
        settings.queriesHitTriggers = json["queriesHitTriggers"].get<bool>();
    }
    if (json.contains("layers")) {
        if (!json["layers"].is_object())
            fail("layers", "expected an object of layer numbers by name");
        for (const auto& [name, number] : json["layers"].items()) {
            if (!number.is_number_integer() || number.get<int>() < 0 ||
                number.get<int>() >= kLayerCount)
                fail("layers." + name, "expected a layer number from 0 to 31");
            // Replaces the name held by that number: {"FLOOR": 8} makes "CELL" an unknown layer in
            // the collision lists.
            settings.layerNames[number.get<int>()] = name;
        }
    }
    if (json.contains("collisions")) {
        const auto& collisions = json["collisions"];
        if (!collisions.is_object())
            fail("collisions", "expected an object of layer lists by layer name");
        // The key's presence alone discards the default matrix, so an empty object leaves no layer
        // colliding.
        settings.collisionMatrix.fill(0);
        for (const auto& [name, others] : collisions.items()) {
            const int layer = settings.LayerFromName(name);
            if (layer < 0)
                fail("collisions." + name, "unknown layer");
            if (!others.is_array())
                fail("collisions." + name, "expected a list of layer names");
            for (const auto& other : others) {
                const int otherLayer =
                    other.is_string() ? settings.LayerFromName(other.get<std::string>()) : -1;
                if (otherLayer < 0)
                    fail("collisions." + name, "unknown layer " + other.dump());
                settings.SetCollision(layer, otherLayer, true);
            }
        }
    }
    return settings;
}

// Both layers must be 0 to 31, as they index the array and set the shift. SetCollision(8, 9, true)
// sets bit 9 in row 8 and bit 8 in row 9.
void PhysicsSettings::SetCollision(int layerA, int layerB, bool collide) {
    if (collide) {
        collisionMatrix[layerA] |= LayerBit(layerB);
        collisionMatrix[layerB] |= LayerBit(layerA);
    } else {
        collisionMatrix[layerA] &= ~LayerBit(layerB);
        collisionMatrix[layerB] &= ~LayerBit(layerA);
    }
}

// Both rows must agree, so a one-sided edit of the public matrix counts as no collision.
bool PhysicsSettings::Collides(int layerA, int layerB) const {
    return (collisionMatrix[layerA] & LayerBit(layerB)) != 0 &&
           (collisionMatrix[layerB] & LayerBit(layerA)) != 0;
}

// Unnamed layers are skipped, so an empty name finds nothing. If two layers share a name, the
// lower number wins.
int PhysicsSettings::LayerFromName(std::string_view name) const {
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (!layerNames[layer].empty() && layerNames[layer] == name)
            return layer;
    return -1;
}

}  // namespace engine::physics
