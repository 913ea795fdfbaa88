#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine::render {

/// Sunlight shining along the object's forward (+z), plus the scene's ambient light: a sky
/// colour from above blending into a ground colour from below. The first enabled one lights
/// the scene; without any, surfaces get a soft default light from above.
class DirectionalLight : public Component {
  public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    Color ambientSky{0.55f, 0.62f, 0.75f, 1.0f};
    Color ambientGround{0.32f, 0.28f, 0.30f, 1.0f};

    /// Unit vector the light travels along (world space).
    [[nodiscard]] Vec3 Direction() const { return GetTransform().Forward(); }

    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(FieldReader& fields) override;
};

}  // namespace engine::render
