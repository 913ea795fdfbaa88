#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine::render {

/// A horizontal water plane at the object's height, centred on its position: gently moving
/// ripples, a deep colour looking down and a lighter one at grazing angles, the sun's glint.
/// Ripples and glints follow QualityLevel::waterDetail. Drawn after opaque surfaces.
/// A MeshRenderer on the same object (without a mesh of its own) lends its shared material:
/// the material's colour becomes the deep colour and its alpha the water's opacity, so a scene
/// can restyle the water by swapping that material.
class WaterSurface : public Component {
  public:
    Vec2 size{600.0f, 600.0f};  ///< world units along x and z
    Color deepColor{0.10f, 0.36f, 0.62f, 1.0f};
    Color shallowColor{0.38f, 0.72f, 0.86f, 1.0f};
    float waveScale = 0.35f;  ///< ripples per world unit
    float waveSpeed = 0.6f;   ///< ripple drift, world units per second

    struct Look {
        Color deep;
        Color shallow;
        float opacity = 1.0f;
    };
    /// The colours drawn now: from the material of a MeshRenderer on the object if there is
    /// one, else deepColor and shallowColor, opaque.
    [[nodiscard]] Look CurrentLook() const;

    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(FieldReader& fields) override;
};

}  // namespace engine::render
