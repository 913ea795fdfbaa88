#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine::physics {

class Rigidbody;
namespace internal {
struct ColliderState;
class WorldImpl;
}  // namespace internal

/// The geometry a collider describes, in its object's local units; the world scales it by the
/// object's lossy scale (a sphere or hex prism by the largest axis that applies).
struct ColliderShape {
    enum class Kind { Sphere, Box, HexPrism };
    Kind kind = Kind::Sphere;
    float radius = 0.5f;  ///< sphere radius; hex prism centre-to-corner radius
    Vec3 size{1.0f};      ///< box edge lengths
    float height = 1.0f;  ///< hex prism height along local y
    /// Part of a flat floor: a sphere rolling across the top of neighbouring floor colliders meets
    /// one continuous plane, never the seams between them (see docs/physics.md).
    bool flatFloor = false;

    bool operator==(const ColliderShape&) const = default;
};

/// Base of all colliders (metres). A collider takes part in the physics world while it is
/// active and enabled: a solid collider on an object with an enabled Rigidbody is part of that
/// body; a trigger there is its own volume moving with the body; any other collider is static
/// and follows its object's transform (moving one is allowed, just not free); that includes
/// colliders on the children of a body's object, which do not join the body. Enabling,
/// disabling or destroying takes effect at the world's next safe point, never during a step.
/// Fields in files: "isTrigger", "center" [x,y,z], "friction" (0.6), "bounciness" (0).
class Collider : public Component {
  public:
    [[nodiscard]] bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    /// Offset of the shape from the object's origin, in local units.
    [[nodiscard]] Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    /// Bullet combines two colliders' friction and bounciness by multiplying them.
    [[nodiscard]] float Friction() const { return _friction; }
    void SetFriction(float friction);
    [[nodiscard]] float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    /// The enabled Rigidbody on this object, which this collider moves with; nullptr if static.
    [[nodiscard]] Rigidbody* AttachedRigidbody() const;

    [[nodiscard]] virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Deserialize(FieldReader& fields) override;

  protected:
    /// Subclasses call this when a field of Shape() changed.
    void ShapeChanged();

  private:
    friend class internal::WorldImpl;
    void Changed();

    internal::ColliderState* _state = nullptr;
    bool _isTrigger = false;
    Vec3 _center{0.0f};
    float _friction = 0.6f;
    float _bounciness = 0.0f;
};

}  // namespace engine::physics
