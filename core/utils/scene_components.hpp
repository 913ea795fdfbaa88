#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace vinto::core::Utils {

/// Faces the same way as the main camera (the active object tagged "MainCamera"), after every
/// frame's updates.
class Billboard : public engine::Component {
  public:
    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Ref<engine::Object> _camera;
};

/// Spins by `Rotation` degrees (about its own axes) every `Time` seconds of game time.
class Rotator : public engine::Component {
  public:
    engine::Vec3 Rotation{0.0f, 10.0f, 0.0f};
    float Time = 1.0f;

    void Update() override;
    void Deserialize(engine::FieldReader& fields) override;
};

/// Keeps the world rotation its parent had locally when it was created.
class LockRotation : public engine::Component {
  public:
    void Awake() override;
    void Update() override;

  private:
    engine::Quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace vinto::core::Utils
