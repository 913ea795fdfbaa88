#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine::physics {

namespace internal {
struct BodyState;
class WorldImpl;
}  // namespace internal

/// How AddForce changes the velocity v of a body of mass m over a step of dt seconds.
enum class ForceMode {
    Force,          ///< newtons, continuous: v += F / m × dt
    Acceleration,   ///< m/s², continuous, mass ignored: v += a × dt
    Impulse,        ///< N·s, at once: v += J / m
    VelocityChange  ///< m/s, at once, mass ignored: v += Δv
};

/// Axes the solver may not move or turn the body along (world axes). Values as in files.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
[[nodiscard]] constexpr RigidbodyConstraints operator|(RigidbodyConstraints a,
                                                       RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) |
                                             static_cast<std::uint32_t>(b));
}
[[nodiscard]] constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) ==
           static_cast<std::uint32_t>(flag);
}

/// A simulated body made of the solid colliders on its object (kg, m, s; angular velocity in
/// rad/s). While active and enabled it is in the world: after every physics step a dynamic body
/// writes its position and rotation to the object's transform; writing the transform yourself
/// teleports it (velocity kept). A kinematic body is moved only by MovePosition/MoveRotation or
/// its transform and pushes dynamic bodies without being pushed. Disabling keeps the velocity
/// for when it is enabled again. Fields in files: "mass" (1), "drag" (0), "angularDrag" (0.05),
/// "useGravity" (true), "isKinematic" (false), "constraints" (a number or a list of names such
/// as ["FreezeRotation"]).
class Rigidbody : public Component {
  public:
    [[nodiscard]] float Mass() const { return _mass; }
    void SetMass(float kilograms);
    /// Each step v ← v × max(0, 1 − drag × dt); likewise the angular velocity with angularDrag.
    [[nodiscard]] float Drag() const { return _drag; }
    void SetDrag(float drag);
    [[nodiscard]] float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    /// Whether the world's gravity pulls this body; a body may add its own with AddForce.
    [[nodiscard]] bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    [[nodiscard]] bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);
    [[nodiscard]] RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    [[nodiscard]] Vec3 Velocity() const;
    void SetVelocity(Vec3 metresPerSecond);
    [[nodiscard]] Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 radiansPerSecond);
    /// Ignored while the body is disabled or kinematic. Continuous modes act in the next step.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    /// Moves the body to a pose during the next step: a kinematic body travels there (and
    /// pushes what is in the way), a dynamic one is placed there.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);
    /// The body's pose in the simulation (its transform once the step has written it back).
    [[nodiscard]] Vec3 Position() const;
    [[nodiscard]] Quat Rotation() const;

    /// A body at rest for a while sleeps until something touches, pushes or uncovers it.
    [[nodiscard]] bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Deserialize(FieldReader& fields) override;

  private:
    friend class internal::WorldImpl;
    internal::BodyState& State() const;
    void Changed();

    mutable internal::BodyState* _state = nullptr;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
};

}  // namespace engine::physics
