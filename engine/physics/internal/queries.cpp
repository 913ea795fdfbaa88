// Ray and overlap queries of WorldImpl. Nothing here allocates: the callbacks live on the stack,
// results go straight into the caller's buffers and Bullet's traversal stacks are reused.

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/internal/smooth_floor_world.hpp"
#include "engine/physics/internal/sphere_hex_algorithm.hpp"
#include "engine/physics/internal/world_impl.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine::physics::internal {
namespace {

// An unbounded maxDistance, such as infinity, would give an end point that isn't finite; RayEnds
// cuts it to this many world units.
constexpr float kLongestRay = 1.0e5f;

/// Which objects a query may report: on one of `layers` (the object's current layer, whatever
/// the collision matrix says), triggers only if asked, and only colliders still in the world.
struct QueryFilter {
    LayerMask layers;
    bool hitTriggers;

    // The tag on the object names either one collider or a body. A compound body is judged here as
    // a whole, by its own component's layer and state; which of its parts was hit is settled
    // later, when addSingleResult asks LiveCollider. An object without a tag is never reported.
    [[nodiscard]] bool Accept(const btCollisionObject* object) const {
        const auto* tag = static_cast<const Tag*>(object->getUserPointer());
        if (!tag)
            return false;
        const Component* owner = nullptr;
        if (tag->collider) {
            owner = tag->collider->owner;
        } else if (tag->body) {
            owner = tag->body->owner;
        }
        if (!owner || !owner->IsActiveAndEnabled())
            return false;
        if ((LayerBit(owner->GetGameObject().Layer()) & layers) == 0)
            return false;
        return hitTriggers || object->hasContactResponse();
    }
};

// An explicit Collide wins over the world's setting, which counts only for UseGlobal; any other
// value leaves triggers out.
bool HitsTriggers(QueryTriggers triggers, const PhysicsSettings& settings) {
    return triggers == QueryTriggers::Collide ||
           (triggers == QueryTriggers::UseGlobal && settings.queriesHitTriggers);
}

// Bullet's compound ray test puts the index of the child it hit into m_triangleIndex. A hit
// without shape info, like the prism hits of RayWalk, gives -1: the object is not divided into
// parts.
int ChildOf(const btCollisionWorld::LocalRayResult& result) {
    return result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
}

// A normal is a direction, so only the object's rotation applies to it, not its position.
btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    if (normalInWorldSpace)
        return result.m_hitNormalLocal;
    return result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
}

// Keeps a single hit. It stores whatever it is handed without comparing, so it relies on its
// callers to report only hits below m_closestHitFraction, which starts at 1 and shrinks with each
// hit taken.
class ClosestRay : public btCollisionWorld::RayResultCallback {
  public:
    explicit ClosestRay(QueryFilter filter) : _filter(filter) {
        // Our needsCollision decides; the group and mask only say the same for the record.
        m_collisionFilterGroup = static_cast<int>(kAllLayers);
        m_collisionFilterMask = static_cast<int>(filter.layers);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return _filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        ColliderState* state = WorldImpl::LiveCollider(result.m_collisionObject, ChildOf(result));
        // Returning the fraction unchanged leaves the ray at its present length, so a collider
        // behind the ignored one can still be found.
        if (!state)
            return m_closestHitFraction;
        collider = state->owner;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = WorldNormal(result, normalInWorldSpace);
        return result.m_hitFraction;
    }

    Collider* collider = nullptr;
    btVector3 normal{0, 0, 1};

  private:
    QueryFilter _filter;
};

/// Keeps the closest results.size() hits, sorted, in the caller's buffer.
class AllRays : public btCollisionWorld::RayResultCallback {
  public:
    AllRays(QueryFilter filter, std::span<RaycastHit> results, btVector3 from, btVector3 to)
        : _filter(filter), _results(results), _from(from), _to(to) {
        m_collisionFilterGroup = static_cast<int>(kAllLayers);
        m_collisionFilterMask = static_cast<int>(filter.layers);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // An empty buffer must be refused here: addSingleResult would find it full at once and
        // read the element before its start.
        return !_results.empty() &&
               _filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        ColliderState* state = WorldImpl::LiveCollider(result.m_collisionObject, ChildOf(result));
        if (!state)
            return m_closestHitFraction;
        const float length = static_cast<float>((_to - _from).length());
        RaycastHit hit;
        hit.collider = state->owner;
        hit.point = FromBt(_from.lerp(_to, result.m_hitFraction));
        hit.normal = FromBt(WorldNormal(result, normalInWorldSpace));
        hit.distance = static_cast<float>(result.m_hitFraction) * length;
        const std::size_t capacity = _results.size();
        // With a full buffer a hit at the same distance as the last one is dropped, so of two
        // equal hits the one reported first stays.
        if (count == capacity && hit.distance >= _results[capacity - 1].distance)
            return m_closestHitFraction;
        // Insertion from the back: a free slot is used while there is one, otherwise the farthest
        // hit is overwritten. With room for three and distances 2, 5, 9 kept, a hit at 4 starts in
        // the last slot, moves 5 there over the 9, and leaves 2, 4, 5. On a ray of length 10 the
        // fraction then becomes 0.5.
        std::size_t at = count < capacity ? count++ : capacity - 1;
        while (at > 0 && _results[at - 1].distance > hit.distance) {
            _results[at] = _results[at - 1];
            --at;
        }
        _results[at] = hit;
        m_collisionObject = result.m_collisionObject;  // marks the callback as having hits
        if (count == capacity)  // full: nothing beyond the farthest kept hit can get in
            m_closestHitFraction = _results[capacity - 1].distance / length;
        // Until the buffer is full this is still 1, so a near hit does not hide the ones behind
        // it. The division above is sound because RayEnds refuses rays without length.
        return m_closestHitFraction;
    }

    std::size_t count = 0;

  private:
    QueryFilter _filter;
    std::span<RaycastHit> _results;
    btVector3 _from, _to;
};

// Collects each touched collider once, in the order Bullet reports them, not by distance. When the
// buffer is full, needsCollision turns down the remaining objects.
class SphereOverlap : public btCollisionWorld::ContactResultCallback {
  public:
    SphereOverlap(QueryFilter filter, std::span<Collider*> results, const btCollisionObject* self)
        : _filter(filter), _results(results), _self(self) {
        m_collisionFilterGroup = static_cast<int>(kAllLayers);
        m_collisionFilterMask = static_cast<int>(filter.layers);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return count < _results.size() &&
               _filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& /*point*/, const btCollisionObjectWrapper* first,
                             int /*part0*/, int index0, const btCollisionObjectWrapper* second,
                             int /*part1*/, int index1) override {
        // Bullet may pass the query sphere on either side of the pair, and the child index has to
        // come from the same side as the other object.
        const bool firstIsSelf = first->getCollisionObject() == _self;
        const btCollisionObject* other =
            firstIsSelf ? second->getCollisionObject() : first->getCollisionObject();
        ColliderState* state = WorldImpl::LiveCollider(other, firstIsSelf ? index1 : index0);
        // The count is checked again because one object accepted while there was room can report
        // several parts: a compound with two touched children may fill the last slot with the
        // first.
        if (!state || count >= _results.size())
            return 0;
        auto found = _results.first(count);
        // One collider can yield several contact points, so those already stored are searched
        // before adding.
        if (std::find(found.begin(), found.end(), state->owner) == found.end())
            _results[count++] = state->owner;
        return 0;
    }

    std::size_t count = 0;

  private:
    QueryFilter _filter;
    std::span<Collider*> _results;
    const btCollisionObject* _self;
};

/// Bullet's own ray walk through the broadphase, except that a hex prism (every floor tile) is met
/// by its exact closed-form test instead of a convex cast against its hull: the same hits on its
/// faces, at a fraction of the cost. Other shapes go through Bullet's ray test as before.
class RayWalk : public btBroadphaseRayCallback {
  public:
    RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : _from(from), _to(to), _result(result) {
        // The broadphase's ray against box test reads the inverse direction, the signs and the
        // length, so they must be set before the walk is passed to rayTest. A ray straight down
        // has direction (0, -1, 0): its signs are 0, 1, 0, and the two zero components get a huge
        // inverse instead of a division by zero.
        const btVector3 direction = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] =
                direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0 ? 1 : 0;
        }
        // The direction has unit length, so this is the length of the ray.
        m_lambda_max = direction.dot(to - from);
        _fromPose.setIdentity();
        _fromPose.setOrigin(from);
        _toPose.setIdentity();
        _toPose.setOrigin(to);
    }

    // False means that no further object can matter, and WalkColumn stops on it; an object that is
    // filtered out or missed still returns true.
    bool process(const btBroadphaseProxy* proxy) override {
        if (_result.m_closestHitFraction == 0)
            return false;  // nothing can be closer
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!_result.needsCollision(object->getBroadphaseHandle()))
            return true;
        const btCollisionShape* shape = object->getCollisionShape();
        // Only an object whose whole shape is a prism comes this way. A prism inside a compound is
        // handled by Bullet's test below, which also supplies the child index.
        if (const auto* prism = dynamic_cast<const HexPrismShape*>(shape)) {
            btScalar fraction = 0;
            btVector3 normal;
            // The comparison is needed because ClosestRay would otherwise replace a nearer hit by
            // this one.
            if (prism->RayEntry(object->getWorldTransform(), _from, _to, fraction, normal) &&
                fraction < _result.m_closestHitFraction) {
                btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
                _result.addSingleResult(hit, true);
            }
            return true;
        }
        btCollisionWorld::rayTestSingle(_fromPose, _toPose, object, shape,
                                        object->getWorldTransform(), _result);
        return true;
    }

  private:
    btVector3 _from, _to;
    btTransform _fromPose, _toPose;
    btCollisionWorld::RayResultCallback& _result;
};

/// The ray's end points, or false for a zero direction.
bool RayEnds(Vec3 origin, Vec3 direction, float maxDistance, btVector3& from, btVector3& to) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too.
    if (!(length > 0.0f) || !(maxDistance > 0.0f))
        return false;
    from = ToBt(origin);
    // The direction is normalised, so its length has no effect on the reach: (0, -2, 0) with a
    // maxDistance of 5 ends 5 units below the origin.
    to = ToBt(origin + direction / length * std::min(maxDistance, kLongestRay));
    return true;
}

}  // namespace

template <class Walk>
void WorldImpl::WalkColumn(const btVector3& from, const btVector3& to, Walk& walk) {
    const btScalar x = from.x(), z = from.z();
    const btScalar low = std::min(from.y(), to.y()), high = std::max(from.y(), to.y());
    // What Bullet's walk would hand on: the objects whose broadphase box the ray meets.
    const auto visit = [&](const btCollisionObject& object) {
        const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        // The ray is one point in x and z and a span in y, borders included. From y 5 down to 0, a
        // box between 6 and 7 is skipped as its bottom lies above 5. Skipping returns true, so the
        // walk goes on.
        if (!proxy || proxy->m_aabbMin.x() > x || x > proxy->m_aabbMax.x() ||
            proxy->m_aabbMin.z() > z || z > proxy->m_aabbMax.z() || proxy->m_aabbMin.y() > high ||
            low > proxy->m_aabbMax.y())
            return true;
        return walk.process(proxy);
    };
    if (!_columns.ForSegment(x, z, low, high, [&](const ColliderState& state) {
            return walk.process(state.object.getBroadphaseHandle());
        }))
        return;
    for (const BodyState* body : _bodies) {
        if (!visit(*body->body))
            return;
        for (const ColliderState* trigger : body->triggers)
            if (!visit(trigger->object))
                return;
    }
}

bool WorldImpl::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                        LayerMask layers, QueryTriggers triggers) {
    Flush();
    btVector3 from, to;
    if (!RayEnds(origin, direction, maxDistance, from, to))
        return false;
    ClosestRay callback({layers, HitsTriggers(triggers, _settings)});
    RayWalk walk(from, to, callback);
    // Exact equality is intended: a zero x or z in the direction leaves that coordinate of the
    // origin unchanged. A ray with the slightest tilt between its ends takes the broadphase.
    if (from.x() == to.x() && from.z() == to.z())
        WalkColumn(from, to, walk);  // every ground test and shadow
    else
        _world->getBroadphase()->rayTest(from, to, walk);
    // On a miss the caller's `hit` is left untouched.
    if (!callback.collider)
        return false;
    hit.collider = callback.collider;
    // The fraction is that of the last hit taken, hence the nearest. From y 10 to y 0, a fraction
    // of 0.25 gives a point at y 7.5 and a distance of 2.5.
    hit.point = FromBt(from.lerp(to, callback.m_closestHitFraction));
    hit.normal = FromBt(callback.normal);
    hit.distance = static_cast<float>(callback.m_closestHitFraction * (to - from).length());
    return true;
}

// Returns how many entries were filled, nearest first; those after them keep their old contents.
int WorldImpl::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                          std::span<RaycastHit> results, LayerMask layers, QueryTriggers triggers) {
    Flush();
    btVector3 from, to;
    if (results.empty() || !RayEnds(origin, direction, maxDistance, from, to))
        return 0;
    AllRays callback({layers, HitsTriggers(triggers, _settings)}, results, from, to);
    RayWalk walk(from, to, callback);
    _world->getBroadphase()->rayTest(from, to, walk);
    return static_cast<int>(callback.count);
}

int WorldImpl::OverlapSphere(Vec3 center, float radius, std::span<Collider*> results,
                             LayerMask layers, QueryTriggers triggers) {
    Flush();
    if (results.empty() || !(radius > 0.0f))
        return 0;
    // The sphere and its object are members reused by each call, so radius and position must both
    // be set before the test, and two overlap queries on one world must not run at the same time.
    _querySphere.setUnscaledRadius(radius);
    _queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereOverlap callback({layers, HitsTriggers(triggers, _settings)}, results, &_queryObject);
    _world->contactTest(&_queryObject, callback);
    return static_cast<int>(callback.count);
}

}  // namespace engine::physics::internal
