#include "engine/physics/internal/smooth_floor_world.hpp"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/physics/internal/body_islands.hpp"
#include "engine/physics/internal/states.hpp"
#include "engine/physics/internal/static_columns.hpp"

namespace engine::physics::internal {
namespace {

constexpr float kSlack = 0.001f;     // closes the rounding gaps of the hex grid
constexpr float kSameFloor = 0.01f;  // tops closer than this are one floor
constexpr float kSin60 = 0.8660254f;
/// Added all round to a swept sphere's box before looking for what it could meet: more than
/// Bullet's sweep ever reaches beyond the shapes (a contact within a millimetre, rounding).
constexpr btScalar kSweepSlack = 0.05f;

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

void SmoothFloorWorld::createPredictiveContacts(btScalar timeStep) {
    SkipSweepsThatMeetNothing(timeStep);
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    RestoreSweeps();
}

void SmoothFloorWorld::integrateTransforms(btScalar timeStep) {
    // Looked at afresh: the solver has changed the velocities since the predictive contacts.
    SkipSweepsThatMeetNothing(timeStep);
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    RestoreSweeps();
}

void SmoothFloorWorld::SkipSweepsThatMeetNothing(btScalar timeStep) {
    if (!getDispatchInfo().m_useContinuous)
        return;
    // Bullet sweeps a body whose motion in the step is longer than its threshold. (It measures
    // that between where the body is and where it would end the step, which may differ from
    // this in the last bit: a body wrongly taken here is only checked, one wrongly left out is
    // swept as always.)
    _swept.clear();
    for (const BodyState* state : _bodies) {
        btRigidBody& body = *state->body;
        const btScalar threshold = body.getCcdSquareMotionThreshold();
        if (threshold != 0 && body.isActive() && !body.isStaticOrKinematicObject() &&
            threshold < (body.getLinearVelocity() * timeStep).length2())
            _swept.push_back(&body);
    }
    if (_swept.empty())
        return;
    BoxBodies(timeStep);
    for (btRigidBody* body : _swept) {
        // The sphere goes from where the body is to where it would end the step.
        const btVector3& from = body->getWorldTransform().getOrigin();
        const btVector3 to = from + body->getLinearVelocity() * timeStep;
        const btScalar radius = body->getCcdSweptSphereRadius() + kSweepSlack;
        const btVector3 around(radius, radius, radius);
        btVector3 min = from, max = from;
        min.setMin(to);
        max.setMax(to);
        if (AnythingSolidIn(*body, min - around, max + around))
            continue;
        _unswept.emplace_back(body, body->getCcdMotionThreshold());
        body->setCcdMotionThreshold(0);  // Bullet sweeps no body whose threshold is zero
    }
}

void SmoothFloorWorld::BoxBodies(btScalar timeStep) {
    // Bullet's loop moves the bodies one after the other, so a sweep may meet another body
    // where it was or where it is going: each is boxed over its whole motion in the step.
    _reach.clear();
    _widestReach = 0;
    for (const BodyState* state : _bodies) {
        const btRigidBody& body = *state->body;
        if (!body.hasContactResponse())
            continue;
        Reach& reach = _reach.emplace_back();
        reach.body = &body;
        const btCollisionShape& shape = *body.getCollisionShape();
        shape.getAabb(body.getWorldTransform(), reach.min, reach.max);
        const btVector3 motion = body.getLinearVelocity() * timeStep;
        for (int axis = 0; axis < 3; ++axis)
            (motion[axis] > 0 ? reach.max : reach.min)[axis] += motion[axis];
        if (const btScalar spin = body.getAngularVelocity().length(); spin > 0) {
            const btScalar turn = spin * shape.getAngularMotionDisc() * timeStep;
            reach.min -= btVector3(turn, turn, turn);
            reach.max += btVector3(turn, turn, turn);
        }
        _widestReach = std::max(_widestReach, reach.max.x() - reach.min.x());
    }
    std::sort(_reach.begin(), _reach.end(),
              [](const Reach& a, const Reach& b) { return a.min.x() < b.min.x(); });
}

void SmoothFloorWorld::RestoreSweeps() {
    for (const auto& [body, threshold] : _unswept)
        body->setCcdMotionThreshold(threshold);
    _unswept.clear();
}

bool SmoothFloorWorld::AnythingSolidIn(const btRigidBody& body, const btVector3& min,
                                       const btVector3& max) const {
    // What Bullet's sweep could stop at: a collider that responds to contacts, that the body's
    // filter meets both ways, and whose box the swept sphere's box meets.
    const btBroadphaseProxy& self = *body.getBroadphaseHandle();
    const auto meets = [&](const btCollisionObject& other) {
        const btBroadphaseProxy* proxy = other.getBroadphaseHandle();
        return proxy && other.hasContactResponse() &&
               (proxy->m_collisionFilterGroup & self.m_collisionFilterMask) != 0 &&
               (self.m_collisionFilterGroup & proxy->m_collisionFilterMask) != 0;
    };
    // By the left sides of their boxes: only those from a box width left of this one on.
    auto reach = std::lower_bound(_reach.begin(), _reach.end(), min.x() - _widestReach,
                                  [](const Reach& r, btScalar left) { return r.min.x() < left; });
    for (; reach != _reach.end() && reach->min.x() <= max.x(); ++reach)
        if (reach->body != &body && min.x() <= reach->max.x() && reach->min.y() <= max.y() &&
            min.y() <= reach->max.y() && reach->min.z() <= max.z() && min.z() <= reach->max.z() &&
            meets(*reach->body))
            return true;
    return _statics.AnyMeets(min, max,
                             [&](const ColliderState& state) { return meets(state.object); });
}

void SmoothFloorWorld::UseBodyIslands() {
    // Bullet's world owns its island manager and frees it as it was made.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(BodyIslands), 16)) BodyIslands(_bodies);
    m_ownsIslandManager = true;
}

}  // namespace engine::physics::internal
