#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/vehicle/layer_names.hpp"

namespace vinto::game::Level {

/// Lays a shadow object on the ground under its own object: every frame a ray goes straight
/// down up to MaxDistance against LayerMask (triggers ignored); on a hit Target is shown at the
/// hit point + Offset, otherwise hidden. The ray writes into a buffer kept with the component.
/// Only while there is a window to draw into: headless, the shadow is left as it is.
/// Fields in files: "Target" (path), "Offset", "LayerMask" (layer names or numbers),
/// "MaxDistance".
class CharacterShadowPlacer : public engine::Component {
  public:
    engine::Ref<engine::Object> Target;
    engine::Vec3 Offset{0.0f, 0.01f, 0.0f};
    engine::vehicle::LayerMaskField LayerMask;
    float MaxDistance = 100.0f;

    void Awake() override;
    void Update() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    engine::physics::LayerMask _mask = 0;
    engine::physics::RaycastHit _hit;
};

}  // namespace vinto::game::Level
