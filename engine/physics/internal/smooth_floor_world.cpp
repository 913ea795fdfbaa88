/*
 * Turns contacts between single-sphere bodies and static flat floors into contacts with the
 * floor's top plane, so a sphere rolling across tiles is not deflected at their edges. After
 * Bullet's own detection, a first pass over the manifolds stores in the sphere's BodyState the
 * step number and height of a floor under its centre. A second pass reads that record to choose
 * which manifolds to rewrite before the solver sees them. The remaining overrides keep per-step
 * work to the shared list of bodies and their triggers.
 */
#include "engine/physics/internal/smooth_floor_world.hpp"

#include <cmath>

#include "engine/physics/internal/states.hpp"

namespace engine::physics::internal {
namespace {

constexpr float kSlack = 0.001f;     // closes the rounding gaps of the hex grid
constexpr float kSameFloor = 0.01f;  // tops closer than this are one floor
constexpr float kSin60 = 0.8660254f;

/// A manifold between a single-sphere dynamic body and a static flat-floor collider.
struct SphereOnFloor {
    BodyState* sphere = nullptr;
    const ColliderState* floor = nullptr;
    bool sphereIsBody0 = false;
};

const Tag* TagOf(const btCollisionObject* object) {
    return static_cast<const Tag*>(object->getUserPointer());
}

// The tags give the roles: a body's object has only `body` set and a static collider only
// `collider`, so a trigger volume that moves with a body, having both, matches neither branch.
// Refusing manifolds without points lets ProjectOntoTop rely on point 0.
bool Classify(const btPersistentManifold& manifold, SphereOnFloor& out) {
    if (manifold.getNumContacts() == 0)
        return false;
    const Tag* a = TagOf(manifold.getBody0());
    const Tag* b = TagOf(manifold.getBody1());
    if (!a || !b)
        return false;
    if (a->body && !a->collider && b->collider && !b->body) {
        out = {a->body, b->collider, true};
    } else if (b->body && !b->collider && a->collider && !a->body) {
        out = {b->body, a->collider, false};
    } else {
        return false;
    }
    return out.sphere->sphereRadius > 0 && !out.sphere->body->isStaticOrKinematicObject() &&
           out.floor->floor.valid && out.floor->placement == ColliderState::Placement::Static;
}

/// Replaces the manifold's contacts by one contact of the sphere with the top plane.
void ProjectOntoTop(btPersistentManifold& manifold, const btVector3& center, btScalar radius,
                    btScalar top, bool sphereIsBody0) {
    int deepest = 0;
    for (int p = 1; p < manifold.getNumContacts(); ++p)
        if (manifold.getContactPoint(p).getDistance() <
            manifold.getContactPoint(deepest).getDistance())
            deepest = p;
    // Copied by value because the loop below drops every slot but the first, and the deepest point
    // may sit in one of those.
    const btManifoldPoint kept = manifold.getContactPoint(deepest);  // keeps its warm start
    while (manifold.getNumContacts() > 1)
        manifold.removeContactPoint(manifold.getNumContacts() - 1);
    btManifoldPoint& point = manifold.getContactPoint(0);
    point = kept;

    const btVector3 up(0, 1, 0);
    const btVector3 onSphere = center - up * radius;
    const btVector3 onFloor(onSphere.x(), top, onSphere.z());
    point.m_positionWorldOnA = sphereIsBody0 ? onSphere : onFloor;
    point.m_positionWorldOnB = sphereIsBody0 ? onFloor : onSphere;
    // Bullet's contact normal points from body 1 towards body 0, so it is up only when the sphere
    // is body 0.
    point.m_normalWorldOnB = sphereIsBody0 ? up : -up;
    // Bullet recomputes world positions from the local points when it refreshes a manifold, so
    // these must describe the moved contact too.
    point.m_localPointA =
        manifold.getBody0()->getWorldTransform().invXform(point.m_positionWorldOnA);
    point.m_localPointB =
        manifold.getBody1()->getWorldTransform().invXform(point.m_positionWorldOnB);
    // Negative means overlap: centre height 0.48, radius 0.5 and top 0 give -0.02.
    point.m_distance1 = onSphere.y() - top;
    // Makes the solver derive friction directions for the new normal instead of reusing those of
    // the old one.
    point.m_contactPointFlags &= ~BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED;
}

}  // namespace

bool FloorTop::Contains(float x, float z) const {
    const float dx = x - centerX;
    const float dz = z - centerZ;
    const float localX = dx * axisXx + dz * axisXz;
    const float localZ = dx * axisZx + dz * axisZz;
    if (kind == ColliderShape::Kind::Box)
        return std::abs(localX) <= halfX + kSlack && std::abs(localZ) <= halfZ + kSlack;
    const float reach = apothem + kSlack;
    // Each term is the distance along the normal of one pair of sides. With apothem 0.866 the
    // reach is 0.867: local (0, 0.9) gives 0.779 and is inside, (0, 1.01) gives 0.875 and is
    // outside.
    return std::abs(localX) <= reach && std::abs(0.5f * localX + kSin60 * localZ) <= reach &&
           std::abs(0.5f * localX - kSin60 * localZ) <= reach;
}

void SmoothFloorWorld::updateAabbs() {
    for (BodyState* state : _bodies) {
        // An inactive body keeps its old box, but its triggers are separate objects and are
        // re-boxed regardless.
        if (state->body->isActive())
            updateSingleAabb(state->body.get());
        for (ColliderState* trigger : state->triggers)
            updateSingleAabb(&trigger->object);
    }
}

void SmoothFloorWorld::saveKinematicState(btScalar timeStep) {
    for (BodyState* state : _bodies)
        if (state->body->isKinematicObject())
            state->body->saveKinematicState(timeStep);
}

void SmoothFloorWorld::performDiscreteCollisionDetection() {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    // Incremented before use, so the first step is 1 and a BodyState's initial supportStep of 0
    // cannot match; old records expire without being cleared.
    ++_step;
    btDispatcher* dispatcher = getDispatcher();
    const int manifolds = dispatcher->getNumManifolds();

    // First, which spheres have a floor top under their centre in this step.
    for (int i = 0; i < manifolds; ++i) {
        SphereOnFloor pair;
        if (!Classify(*dispatcher->getManifoldByIndexInternal(i), pair))
            continue;
        const btVector3& c = pair.sphere->body->getWorldTransform().getOrigin();
        const FloorTop& floor = pair.floor->floor;
        if (c.y() > floor.top && floor.Contains(float(c.x()), float(c.z()))) {
            pair.sphere->supportStep = _step;
            pair.sphere->supportTop = floor.top;
        }
    }
    // Then every contact from above with that floor becomes a contact with its plane.
    for (int i = 0; i < manifolds; ++i) {
        // This needs its own pass because a neighbour's manifold may come before that of the floor
        // under the centre.
        btPersistentManifold& manifold = *dispatcher->getManifoldByIndexInternal(i);
        SphereOnFloor pair;
        if (!Classify(manifold, pair))
            continue;
        const btVector3& c = pair.sphere->body->getWorldTransform().getOrigin();
        const FloorTop& floor = pair.floor->floor;
        if (c.y() <= floor.top)
            continue;
        const bool under = floor.Contains(float(c.x()), float(c.z()));
        // With tops at 1.0 and 1.005 the grazed tile counts as a seam; at 1.05 it stays an
        // obstacle.
        const bool seam = pair.sphere->supportStep == _step &&
                          std::abs(pair.sphere->supportTop - floor.top) < kSameFloor;
        if (under || seam)
            ProjectOntoTop(manifold, c, pair.sphere->sphereRadius, floor.top, pair.sphereIsBody0);
    }
}

}  // namespace engine::physics::internal
