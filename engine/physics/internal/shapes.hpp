#pragma once
// Private to engine_physics: Bullet shapes for our collider descriptions.

#include <memory>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/internal/bullet.hpp"
#include "engine/physics/internal/states.hpp"

namespace engine::physics::internal {

/// A collider description in world units: sphere (a = radius), box (a, b, c = half extents),
/// hex prism (a = centre-to-corner radius, b = height).
struct ScaledShape {
    ColliderShape::Kind kind = ColliderShape::Kind::Sphere;
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
};

[[nodiscard]] ScaledShape Scale(const ColliderShape& shape, Vec3 scale);

/// Bullet rounds every convex shape by its collision margin; our boxes and prisms are shrunk by
/// that margin so the rounded shape has exactly the described faces: a ray meets a tile's top
/// at its true height and a resting sphere sits exactly on it.
[[nodiscard]] std::shared_ptr<btCollisionShape> MakeShape(const ScaledShape& shape);

/// A compound without a child tree (so queries through it allocate nothing) that keeps its
/// children alive.
class CompoundWithParts : public btCompoundShape {
  public:
    CompoundWithParts() : btCompoundShape(false) {}
    void Add(const btTransform& offset, std::shared_ptr<btCollisionShape> child);

  private:
    std::vector<std::shared_ptr<btCollisionShape>> _children;
};

/// Half the thinnest dimension among the parts: what a fast body sweeps to avoid tunnelling.
[[nodiscard]] float CoreRadius(const std::vector<ColliderState*>& parts);

/// The top face for the seam treatment; invalid unless a solid, upright flat-floor box or prism.
[[nodiscard]] FloorTop FloorTopOf(const ColliderShape& shape, Vec3 scale, bool trigger,
                                  const btTransform& pose);

}  // namespace engine::physics::internal
