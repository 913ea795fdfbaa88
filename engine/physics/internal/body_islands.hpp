#pragma once
// Private to engine_physics: Bullet's island bookkeeping over the bodies alone.

#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "engine/physics/internal/bullet.hpp"

namespace engine::physics::internal {

struct BodyState;

/// Bullet's island manager walks every collision object of the world twice a step, to number
/// the dynamic ones and to reset the others' island fields. Here the others are the tiles'
/// colliders and the trigger volumes moving with bodies: thousands, static or kinematic from
/// the moment they join the world to the moment they leave it, never in a manifold the solver
/// takes, so their fields only ever hold what a reset writes (no island, no solver body: any
/// negative companion, a whole step's hit fraction). So this one walks only the bodies (which
/// may turn kinematic and back), in the world's own order, doing for each what Bullet does: the
/// islands, their numbers and hence the solver's order come out the same.
class BodyIslands : public btSimulationIslandManager {
  public:
    explicit BodyIslands(const std::vector<BodyState*>& bodies) : _bodies(bodies) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

  private:
    /// Fills `_inWorld` with the bodies in `world`, by their place in its object list.
    void OrderBodies(btCollisionWorld& world);

    const std::vector<BodyState*>& _bodies;
    std::vector<btCollisionObject*> _inWorld;
};

}  // namespace engine::physics::internal
