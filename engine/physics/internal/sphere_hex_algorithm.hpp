#pragma once
// Private to engine_physics: exact, closed-form contacts between spheres and hex prisms.

#include "engine/physics/internal/bullet.hpp"

namespace engine::physics::internal {

constexpr float kCos30 = 0.8660254f;  // = sin 60
constexpr float kMargin = 0.04f;      // Bullet's usual margin

/// The hex prism of a tile: a convex hull (for any shape but a sphere) that also
/// knows its exact dimensions, so a sphere's contact and a ray's entry are computed directly
/// instead of by GJK. Corners point along local ±z, sides face ±x, centred on the origin.
class HexPrismShape : public btConvexHullShape {
  public:
    HexPrismShape(float radius, float height);

    /// The contact of a sphere with this prism at `pose` if they are closer than `threshold`:
    /// the point on the prism's surface, the normal from the prism towards the sphere and the
    /// signed distance between the surfaces (negative when they overlap).
    bool SphereContact(const btTransform& pose, const btVector3& center, btScalar radius,
                       btScalar threshold, btVector3& pointOnPrism, btVector3& normal,
                       btScalar& distance) const;

    /// Where the segment from `from` to `to` first enters this prism at `pose`: the fraction of
    /// the way along it and the world normal of the face it enters. A segment that starts inside
    /// reports nothing, as a ray cast against the hull does. Exact: the prism's own faces, not a
    /// convex cast against its rounded hull.
    bool RayEntry(const btTransform& pose, const btVector3& from, const btVector3& to,
                  btScalar& fraction, btVector3& normal) const;

  private:
    float _apothem;
    float _cornerRadius;
    float _halfHeight;
};

/// Collision algorithm for a sphere and a HexPrismShape (every convex hull this world makes is
/// one); registered for both orders, for simulation and for contact queries. The simulation
/// keeps contacts up to Bullet's contact threshold apart (the solver likes to see them coming);
/// queries get only real contact.
class SphereHexAlgorithm : public btActivatingCollisionAlgorithm {
  public:
    SphereHexAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                       const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                       bool swapped, bool speculative);
    ~SphereHexAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        CreateFunc(bool swapped, bool speculative) : speculative(speculative) {
            m_swapped = swapped;
        }
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
            const btCollisionObjectWrapper* body1) override;
        bool speculative;
    };

  private:
    btPersistentManifold* _manifold = nullptr;
    bool _ownManifold = false;
    bool _swapped;
    bool _speculative;
};

}  // namespace engine::physics::internal
