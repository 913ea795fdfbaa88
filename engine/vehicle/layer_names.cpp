/*
 * Reads a layer mask in two stages: Read stores numeric layers as bits and keeps names as text,
 * and Resolve adds the bits of those names once the physics settings are at hand.
 */
#include "engine/vehicle/layer_names.hpp"

#include "engine/core/field_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_settings.hpp"

namespace engine::vehicle {

void LayerMaskField::Read(FieldReader& fields, const char* name) {
    if (!fields.Has(name))
        return;
    const nlohmann::json& value = fields.Raw()[name];
    if (value.is_number_integer()) {
        int bits = 0;
        fields.Read(name, bits);
        _mask = static_cast<physics::LayerMask>(bits);
        // A whole-number mask replaces everything, so names from an earlier Read must go too.
        _names.clear();
        return;
    }
    if (!value.is_array())
        fields.Fail(name, "expected a list of layer names or numbers, or a bit mask");
    // A list in the file replaces the default mask instead of adding to it; an empty list
    // therefore gives 0.
    _mask = 0;
    _names.clear();
    for (const nlohmann::json& entry : value) {
        if (entry.is_string()) {
            _names.push_back(entry.get<std::string>());
        } else if (entry.is_number_integer() && entry.get<int>() >= 0 &&
                   entry.get<int>() < physics::kLayerCount) {
            _mask |= physics::LayerBit(entry.get<int>());
        } else {
            fields.Fail(name, "expected layer names or numbers 0...31");
        }
    }
}

physics::LayerMask LayerMaskField::Resolve(const physics::PhysicsSettings& settings) const {
    // Works on a copy, so the field can be resolved again with other settings.
    physics::LayerMask mask = _mask;
    for (const std::string& layerName : _names) {
        const int layer = settings.LayerFromName(layerName);
        if (layer >= 0)
            mask |= physics::LayerBit(layer);
        else
            log::Warning("Layer mask: no layer is named '" + layerName + "'");
    }
    return mask;
}

}  // namespace engine::vehicle
