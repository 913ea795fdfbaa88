#pragma once
// Private to engine_physics: the dynamics world with the seam treatment for spheres on floors.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/internal/bullet.hpp"

namespace engine::physics::internal {

struct BodyState;
class StaticColumns;

/// A btDiscreteDynamicsWorld that, after each narrowphase and before the solver, rewrites the
/// contacts between a single-sphere body and flat-floor colliders (see docs/physics.md):
/// - a floor collider whose top face lies under the sphere's centre gives one contact with the
///   plane of that top face: normal straight up, depth = how far the sphere's lowest point is
///   below the top;
/// - so does a neighbour at the same height (±1 cm) whose edge the sphere merely grazes while
///   its centre is over another floor collider: that is a seam, not an obstacle;
/// - anything else (the sphere's centre below the top, or past the floor's outer edge with no
///   floor under it) keeps Bullet's own contact, so a sphere still rolls off an edge and hits
///   the side of a tile it runs into.
/// Hence a sphere crossing a floor of separate tiles meets one continuous plane.
/// It also visits only the bodies (and the trigger volumes moving with them) where Bullet
/// would walk every object each step: statics are re-boxed by their owner when they move.
/// Its island manager (BodyIslands) walks the bodies alone.
/// And it spares Bullet the swept tests against tunnelling that cannot meet anything: a body
/// fast enough to be swept (a character falling between floors) is swept through the whole
/// broadphase twice a step, for its predictive contact and to clamp its motion, though nothing
/// solid lies within its reach in most of those steps. Such a body is left out of both sweeps;
/// the others are swept by Bullet as before, so every sweep that could hit still happens.
class SmoothFloorWorld : public btDiscreteDynamicsWorld {
  public:
    SmoothFloorWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                     btConstraintSolver* solver, btCollisionConfiguration* configuration,
                     const std::vector<BodyState*>& bodies, const StaticColumns& statics)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
          _bodies(bodies),
          _statics(statics) {
        UseBodyIslands();
    }

    void performDiscreteCollisionDetection() override;
    void updateAabbs() override;

  protected:
    void saveKinematicState(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

  private:
    /// Puts a BodyIslands in place of the island manager Bullet made.
    void UseBodyIslands();

    /// A solid body and the box it stays in while Bullet's loop over the bodies runs.
    struct Reach {
        const btRigidBody* body;
        btVector3 min, max;
    };

    /// Turns off, until RestoreSweeps, the sweep of each body that Bullet would sweep in this
    /// step but whose swept sphere meets no solid collider's box.
    void SkipSweepsThatMeetNothing(btScalar timeStep);
    void RestoreSweeps();
    /// Fills `_reach` with every solid body, by the left side of its box.
    void BoxBodies(btScalar timeStep);
    [[nodiscard]] bool AnythingSolidIn(const btRigidBody& body, const btVector3& min,
                                       const btVector3& max) const;

    const std::vector<BodyState*>& _bodies;  ///< the bodies in this world
    const StaticColumns& _statics;           ///< the static colliders in it, by column
    std::vector<btRigidBody*> _swept;        ///< the bodies Bullet sweeps in this step
    std::vector<Reach> _reach;
    btScalar _widestReach = 0;                                ///< along x
    std::vector<std::pair<btRigidBody*, btScalar>> _unswept;  ///< and their own thresholds
    std::uint64_t _step = 0;
};

}  // namespace engine::physics::internal
