#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine::physics {
class Rigidbody;
}
namespace engine::render {
class ParticleSystem;
}

namespace vinto::game::Level {

/// Emits the object's ParticleSystem (one burst of its count) in every frame in which the
/// object's world height rose by more than 0.01 since the previous frame.
class EnableOnMoveUp : public engine::Component {
  public:
    static constexpr float MIN_RISE = 0.01f;

    /// Whether this frame emitted.
    [[nodiscard]] bool IsEmitting() const { return _emitting; }

    void Start() override;
    void Update() override;

  private:
    engine::Ref<engine::render::ParticleSystem> _particles;
    engine::Vec3 _previousPosition{0.0f};
    bool _emitting = false;
};

/// Keeps the object's world rotation at the identity every frame; its position still follows
/// its parent.
class ForceRotationIdentity : public engine::Component {
  public:
    void Update() override;
};

/// Turns a flat prop about z to face along its body's motion in the x/y plane: every frame in
/// which the body moves at `minVelocity` or faster, the z angle becomes the signed angle in
/// degrees (counter-clockwise) from (0, 1) to the velocity; the x and y angles stay.
/// Fields: "minVelocity" (0.01), "rigidbody" (path).
class LookAlongVelocity : public engine::Component {
  public:
    float minVelocity = 0.01f;
    engine::Ref<engine::physics::Rigidbody> rigidbody;

    void Update() override;
    void Deserialize(engine::FieldReader& fields) override;
};

/// Stretches a flat prop along one axis with its body's speed in the x/y plane, keeping its
/// area: b = speed × strength + bias along `axis`, |start scale| / b across it. At rest the
/// scale is left alone. Fields: "bias" (1), "strength" (1), "axis" (0 X, 1 Y), "rigidbody".
class ScaleByVelocity : public engine::Component {
  public:
    enum class Axis { X = 0, Y = 1 };

    float bias = 1.0f;
    float strength = 1.0f;
    Axis axis = Axis::Y;
    engine::Ref<engine::physics::Rigidbody> rigidbody;

    void Start() override;
    void Update() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    engine::Vec2 _startScale{1.0f};
};

}  // namespace vinto::game::Level
