#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace vinto::core::Utils {

/// Follows the object's own motion: each physics step measures its velocity from the distance
/// moved since the previous step (world units per second) and lets the variant react. When
/// enabled it starts from where it stands (velocity 0) and reacts once right away.
/// Field in files: "MinVelocity" (0.01), the speed below which the variants keep their heading.
class BaseLookAlongDirection : public engine::Component {
  public:
    float MinVelocity = 0.01f;

    [[nodiscard]] engine::Vec3 Velocity() const { return _velocity; }

    void OnEnable() override;
    void FixedUpdate() override;
    void Deserialize(engine::FieldReader& fields) override;

  protected:
    /// The variant's reaction to the velocity just measured.
    virtual void UpdateVelocity() = 0;

    engine::Vec3 _velocity{0.0f};

  private:
    void Measure();

    engine::Vec3 _prevPosition{0.0f};
};

/// Turns about z towards the direction of motion in the x/y plane (for flat props): the target
/// angle is the signed angle from (0, 1) to (velocity.x, velocity.y), taken while the object
/// moves at MinVelocity or faster; each step the z angle goes half way to it, the short way.
class LookAlongDirection2 : public BaseLookAlongDirection {
  protected:
    void UpdateVelocity() override;

  private:
    float _targetAngle = 0.0f;
};

/// Points the object's forward axis along its motion whenever it moves at MinVelocity or faster.
class LookAlongDirection3 : public BaseLookAlongDirection {
  protected:
    void UpdateVelocity() override;
};

}  // namespace vinto::core::Utils
