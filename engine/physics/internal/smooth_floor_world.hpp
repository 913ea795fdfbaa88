#pragma once
// Private to engine_physics: the dynamics world with the seam treatment for spheres on floors.

#include <cstdint>
#include <vector>

#include "engine/physics/internal/bullet.hpp"

namespace engine::physics::internal {

struct BodyState;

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
class SmoothFloorWorld : public btDiscreteDynamicsWorld {
  public:
    SmoothFloorWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                     btConstraintSolver* solver, btCollisionConfiguration* configuration,
                     const std::vector<BodyState*>& bodies)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), _bodies(bodies) {}

    void performDiscreteCollisionDetection() override;
    void updateAabbs() override;

  protected:
    void saveKinematicState(btScalar timeStep) override;

  private:
    const std::vector<BodyState*>& _bodies;  ///< the bodies in this world
    std::uint64_t _step = 0;
};

}  // namespace engine::physics::internal
