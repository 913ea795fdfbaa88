/*
 * Mirrors the engine's colliders and rigidbodies into a Bullet world and carries the simulated
 * poses back. A change puts a state in a queue; Flush takes the queued states out of Bullet and
 * puts back what is still wanted, as a static, as a part of a body's shape, or as a trigger that
 * follows a body. Step flushes, locks, copies outside moves in, simulates, copies poses out and
 * collects trigger pairs; ReportTriggers must follow, because it is what lifts the lock and
 * applies what was queued meanwhile. Version numbers of transforms and layers tell outside changes
 * from the world's own writes.
 */
#include "engine/physics/internal/world_impl.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "engine/core/engine.hpp"
#include "engine/physics/internal/shapes.hpp"
#include "engine/physics/internal/smooth_floor_world.hpp"
#include "engine/physics/internal/sphere_hex_algorithm.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine::physics {
namespace {

// Relaxed order is enough: the number stands alone and no other data is published through it.
std::atomic<std::uint64_t> gLibraryAllocations{0};

// Used for both pools in BuildBullet; above the highest pair count noted there.
constexpr int kPairPoolSize = 1024;

void* CountedAlloc(std::size_t size) {
    gLibraryAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

// Frees are not counted, so the count only rises and is not the number of live blocks.
void CountedFree(void* memory) {
    std::free(memory);
}

/// Bullet allocates through one replaceable pair of functions; counting there shows whether a
/// step or a query allocates. Installed before the first world creates anything.
void InstallAllocationCounter() {
    static std::once_flag once;
    // However many worlds are built, from whatever threads, the pair is swapped once, so a block
    // is not taken with one pair and returned to another.
    std::call_once(once, [] { btAlignedAllocSetCustom(CountedAlloc, CountedFree); });
}

}  // namespace

std::uint64_t LibraryAllocationCount() {
    return gLibraryAllocations.load(std::memory_order_relaxed);
}

}  // namespace engine::physics

namespace engine::physics::internal {
namespace {

constexpr float kWakeMargin = 0.1f;  // bodies this close to a removed or moved static wake up

enum class Motion { Static, Kinematic, Dynamic };

// Kinematic is tested first because Bullet also sets the static flag on a body whose mass is set
// to 0, as UpdateMassProperties does for kinematic ones. The other order would report those as
// static.
Motion MotionOf(const btCollisionObject& object) {
    if (object.isKinematicObject())
        return Motion::Kinematic;
    return object.isStaticObject() ? Motion::Static : Motion::Dynamic;
}

// Null for an object that was given no tag; callers must check.
const Tag* TagOf(const btCollisionObject* object) {
    return static_cast<const Tag*>(object->getUserPointer());
}

/// The layer matrix (through the proxies' group and mask, both ways) plus the pairs that can
/// never matter: static against static, a body against its own trigger volumes, and two
/// non-dynamic objects unless one of them is a trigger.
class PairFilter : public btOverlapFilterCallback {
  public:
    // Bullet asks this when two boxes begin to overlap and then keeps the pair, so a later change
    // of layer or flags needs the object removed and added again.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        // Both directions must agree: one layer's row alone cannot switch a pair on.
        if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
            (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0)
            return false;
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        const Motion ma = MotionOf(*a);
        const Motion mb = MotionOf(*b);
        if (ma == Motion::Static && mb == Motion::Static)
            return false;
        const Tag* ta = TagOf(a);
        const Tag* tb = TagOf(b);
        // A body's tag and its triggers' tags name the same BodyState; a static collider's tag has
        // a null body.
        if (ta && tb && ta->body && ta->body == tb->body)
            return false;
        if (ma == Motion::Dynamic || mb == Motion::Dynamic)
            return true;
        // No dynamic object is left here. A kinematic body against a solid static gives false,
        // while a body's trigger against that static gives true, since the trigger has no contact
        // response.
        return !a->hasContactResponse() || !b->hasContactResponse();
    }
};

// Removes in constant time without keeping the order: taking slot 1 from A, B, C leaves A, C with
// C's slot now 1. The slot must be valid. For the last element the copy is onto itself and the pop
// does the work.
template <class T>
void SwapRemove(std::vector<T*>& list, std::size_t slot) {
    list[slot] = list.back();
    list[slot]->slot = slot;
    list.pop_back();
}

// Scale is left out, as a Bullet transform has none; EnsureShape builds it into the shape and the
// offset.
btTransform PoseOf(const Transform& transform) {
    return btTransform(ToBt(transform.Rotation()), ToBt(transform.Position()));
}

}  // namespace

// Bullet keeps the tag's address and the tag keeps this one, so a state must not move in memory.
// The world holds states by unique_ptr, and its vectors shift just the pointers.
ColliderState::ColliderState(Collider& component, std::uint32_t serial)
    : owner(&component), id(serial), offset(btTransform::getIdentity()) {
    tag.collider = this;
    object.setUserPointer(&tag);
}

// There is no motion state, so poses go in and out through SyncBodiesBeforeStep and
// SyncBodiesAfterStep. The placeholder shape stands in until BuildBodyShape sets the real one.
BodyState::BodyState(Rigidbody& component, std::uint32_t serial, btCollisionShape* placeholder)
    : owner(&component), id(serial) {
    tag.body = this;
    btRigidBody::btRigidBodyConstructionInfo info(component.Mass(), nullptr, placeholder);
    body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&tag);
}

ColliderState* BodyState::Part(int child) const {
    if (parts.empty())
        return nullptr;
    // A body with one collider has no compound, so Bullet may give an index such as -1; the first
    // part answers then. For a compound the index matches, because BuildBodyShape adds children in
    // the order of parts.
    if (child < 0 || child >= static_cast<int>(parts.size()))
        return parts.front();
    return parts[child];
}

WorldImpl::WorldImpl(Engine& engine, const PhysicsSettings& settings)
    : _engine(engine), _settings(settings) {
    InstallAllocationCounter();
    BuildBullet();
    _queryObject.setCollisionShape(&_querySphere);
    // Room taken up front to avoid regrowth while a scene loads; it is not a limit.
    _statics.reserve(4096);
    _colliderStates.reserve(4096);
}

void WorldImpl::BuildBullet() {
    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, written
    // through at once (about 4 MB resident). A match of 21 characters keeps under 200 pairs and
    // the 84-body bench under 800; a pool that runs out falls back to the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kPairPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kPairPoolSize;
    _configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    // Registers four creators: contacts (0) and closest points (1), each for sphere against hull
    // and hull against sphere. The dispatcher stores raw pointers, so _sphereHex has to own them
    // for as long as it lives.
    for (int query : {0, 1}) {
        auto registerFor = query ? &btCollisionDispatcher::registerClosestPointsCreateFunc
                                 : &btCollisionDispatcher::registerCollisionCreateFunc;
        for (int swapped : {0, 1}) {
            auto& create = _sphereHex[query][swapped];
            create = std::make_unique<SphereHexAlgorithm::CreateFunc>(swapped, !query);
            (_dispatcher.get()->*registerFor)(
                swapped ? CONVEX_HULL_SHAPE_PROXYTYPE : SPHERE_SHAPE_PROXYTYPE,
                swapped ? SPHERE_SHAPE_PROXYTYPE : CONVEX_HULL_SHAPE_PROXYTYPE, create.get());
        }
    }
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _filter = std::make_unique<PairFilter>();
    // The pair cache does not own the filter; _filter must outlive the broadphase's use of it.
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<SmoothFloorWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                _configuration.get(), _bodies, _columns);
    // Statics sleep and are re-boxed by us when they move; only moving objects are re-boxed
    // by Bullet each step.
    _world->setForceUpdateAllAabbs(false);
    // Read from _settings, where SetGravity also writes, so a changed gravity survives
    // RenewIfEmpty.
    _world->setGravity(ToBt(_settings.gravity));
}

void WorldImpl::RenewIfEmpty() {
    if (_locked)
        return;
    // Released objects may still be in Bullet until the flush, and would make the count below
    // differ from zero.
    Flush();
    if (_world->getNumCollisionObjects() != 0)
        return;
    // Bullet's broadphase keeps the shape of its past in its trees and pair cache, and that
    // decides the order contacts are solved in: an empty world starts again from nothing, so a
    // scene runs the same whatever ran before it.
    _columns.Clear();
    // Users go before what they point to: the world refers to the other four, and the dispatcher
    // to the configuration.
    _world.reset();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _configuration.reset();
    BuildBullet();
}

// Parts have no Bullet object of their own in the world, so only statics and triggers are removed
// besides the bodies. Bullet's removal does not touch _bodies, which keeps the loop valid.
WorldImpl::~WorldImpl() {
    for (BodyState* body : _bodies)
        _world->removeRigidBody(body->body.get());
    for (auto& state : _colliderStates)
        if (state->placement == ColliderState::Placement::Static ||
            state->placement == ColliderState::Placement::Trigger)
            _world->removeCollisionObject(&state->object);
    // Done by hand because _bodies and _columns, which were handed to the world, are declared
    // after it and would otherwise be destroyed first.
    _world.reset();
}

WorldImpl& WorldImpl::Of(Engine& engine) {
    return *engine.GetSubsystem<PhysicsWorld>()._impl;
}

void WorldImpl::SetGravity(Vec3 gravity) {
    _settings.gravity = gravity;
    _world->setGravity(ToBt(gravity));
}

int WorldImpl::ObjectCount() const {
    return _world->getNumCollisionObjects();
}

// Returns group and mask: the layer's own bit and its row of the matrix. The layer indexes the row
// unchecked, so it must be in range.
std::pair<int, int> WorldImpl::FilterOf(int layer) const {
    return {static_cast<int>(LayerBit(layer)), static_cast<int>(_settings.collisionMatrix[layer])};
}

// Component side ---------------------------------------------------------------------------------

ColliderState& WorldImpl::StateOf(Collider& collider) {
    // Created on first use and not queued here. Colliders and bodies draw serials from one
    // counter, so no two states share an id, whereas index changes when other states are deleted.
    if (!collider._state) {
        auto state = std::make_unique<ColliderState>(collider, _nextSerial++);
        state->index = _colliderStates.size();
        collider._state = state.get();
        _colliderStates.push_back(std::move(state));
    }
    return *collider._state;
}

BodyState& WorldImpl::StateOf(Rigidbody& body) {
    if (!body._state) {
        auto state = std::make_unique<BodyState>(body, _nextSerial++, &_emptyShape);
        state->index = _bodyStates.size();
        // A first pose without massOffset, which is not known until AddBody builds the shape and
        // sets the pose again.
        state->body->setWorldTransform(PoseOf(body.GetTransform()));
        body._state = state.get();
        _bodyStates.push_back(std::move(state));
    }
    return *body._state;
}

// The flag keeps a state in the queue at most once, and it stays set until the end of Flush, so
// queuing it again during a flush adds nothing.
void WorldImpl::Queue(ColliderState& state) {
    if (!state.queued) {
        state.queued = true;
        _queuedColliders.push_back(&state);
    }
}

void WorldImpl::Queue(BodyState& state) {
    if (!state.queued) {
        state.queued = true;
        _queuedBodies.push_back(&state);
    }
}

void WorldImpl::QueueObject(Object& object) {
    for (const auto& component : object.Components()) {
        // A component without a state has nothing in Bullet to derive again, so it is passed over.
        if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->_state)
            Queue(*collider->_state);
        if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->_state)
            Queue(*body->_state);
    }
}

// The component goes away now, the state later, since Bullet and the trigger pairs may still point
// to it. With a null owner, the flush takes it out and does not put it back. Call once per state:
// a second call would follow the null owner.
void WorldImpl::Release(ColliderState& state) {
    state.owner->_state = nullptr;
    state.owner = nullptr;
    Queue(state);
    _releasedColliders.push_back(&state);
}

void WorldImpl::Release(BodyState& state) {
    state.owner->_state = nullptr;
    state.owner = nullptr;
    // The flush also queues this body's colliders through RemoveBody, and with _state now null
    // FlushCollider no longer leaves them to the body.
    Queue(state);
    _releasedBodies.push_back(&state);
}

// Flush ------------------------------------------------------------------------------------------

void WorldImpl::Flush() {
    // When locked, the queue is kept as it is for a later flush.
    if (_locked || (_queuedColliders.empty() && _queuedBodies.empty()))
        return;
    // Take out everything queued (index loops: removing a body queues its colliders)...
    for (std::size_t i = 0; i < _queuedColliders.size(); ++i) {
        // A part exists in Bullet only inside its body's shape, so the whole body is rebuilt. Its
        // own placement is reset by RemoveBody in the next loop.
        ColliderState& state = *_queuedColliders[i];
        if (state.placement == ColliderState::Placement::Part) {
            Queue(*state.body);
        } else {
            RemoveCollider(state);
        }
    }
    // This may append colliders that the loop above did not visit. They are already out by then,
    // so they just wait for FlushCollider.
    for (std::size_t i = 0; i < _queuedBodies.size(); ++i)
        RemoveBody(*_queuedBodies[i]);
    // ...then put back what is wanted: bodies first, so they claim their colliders.
    for (BodyState* state : _queuedBodies)
        FlushBody(*state);
    for (ColliderState* state : _queuedColliders)
        FlushCollider(*state);
    for (BodyState* state : _queuedBodies)
        state->queued = false;
    for (ColliderState* state : _queuedColliders)
        state->queued = false;
    _queuedBodies.clear();
    _queuedColliders.clear();
    // Must come last: until the two clears above, the queues hold raw pointers to released states.
    DeleteReleased();
}

// Expects RemoveBody to have run, so parts and triggers are empty. A released or disabled body
// stays out.
void WorldImpl::FlushBody(BodyState& state) {
    Rigidbody* owner = state.owner;
    if (!owner || !owner->IsActiveAndEnabled())
        return;
    Object& object = owner->GetGameObject();
    const Vec3 scale = object.GetTransform().LossyScale();
    for (Collider* collider : object.GetComponents<Collider>()) {
        if (!collider->IsActiveAndEnabled())
            continue;
        ColliderState& part = StateOf(*collider);
        // The collider may still stand as a static, for instance when only the body was queued. It
        // has to leave the static lists before its placement is overwritten.
        RemoveCollider(part);
        EnsureShape(part, scale);
        // Contact response is a flag of a whole Bullet object, so a trigger cannot be a child of
        // the solid compound and gets an object of its own.
        if (collider->IsTrigger()) {
            AddTrigger(part, state);
        } else {
            part.placement = ColliderState::Placement::Part;
            part.body = &state;
            state.parts.push_back(&part);
        }
    }
    // After the loop, because shape, mass and filter all depend on which parts were found.
    AddBody(state);
}

void WorldImpl::FlushCollider(ColliderState& state) {
    Collider* owner = state.owner;
    // Any placement other than Out means a body claimed it in this flush.
    if (!owner || !owner->IsActiveAndEnabled() || state.placement != ColliderState::Placement::Out)
        return;
    if (Rigidbody* body = owner->AttachedRigidbody(); body && body->_state)
        return;  // the body's own flush placed it
    EnsureShape(state, owner->GetTransform().LossyScale());
    AddStatic(state);
}

void WorldImpl::DeleteReleased() {
    for (ColliderState* state : _releasedColliders) {
        // The tracker's pairs hold raw pointers to the state, so they go first.
        _triggers.Forget(*state);
        // Read before the next line, which destroys the state. With five states and index 1
        // released, the last moves from 4 to 1 and gets index 1. If the released one is last, it
        // is moved onto itself and pop_back deletes it.
        const std::size_t index = state->index;
        _colliderStates[index] = std::move(_colliderStates.back());
        _colliderStates[index]->index = index;
        _colliderStates.pop_back();
    }
    _releasedColliders.clear();
    for (BodyState* state : _releasedBodies) {
        const std::size_t index = state->index;
        _bodyStates[index] = std::move(_bodyStates.back());
        _bodyStates[index]->index = index;
        _bodyStates.pop_back();
    }
    _releasedBodies.clear();
}

// Adding and removing ----------------------------------------------------------------------------

void WorldImpl::AddBody(BodyState& state) {
    Rigidbody& owner = *state.owner;
    Object& object = owner.GetGameObject();
    btRigidBody& body = *state.body;
    // The shape comes first: the mass step needs the parts, the shape's inertia and the core
    // radius.
    BuildBodyShape(state);
    UpdateMassProperties(state);
    const btTransform objectPose = PoseOf(object.GetTransform());
    // Bullet's frame sits at the centre of mass. One sphere centred at (0, 1, 0) on an unrotated,
    // unscaled object at (5, 0, 0) puts the body at (5, 1, 0).
    const btTransform pose = objectPose * state.massOffset;
    body.setWorldTransform(pose);
    // With both transforms equal, Bullet sees no travel and derives no velocity from being placed.
    body.setInterpolationWorldTransform(pose);
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    // Recorded so that the next SyncBodiesBeforeStep does not take this placement for an outside
    // move.
    state.transformVersion = object.GetTransform().Version();
    state.layerVersion = object.LayerVersion();
    auto [group, mask] = FilterOf(object.Layer());
    if (state.parts.empty())
        group = mask = 0;  // a body without colliders falls but meets nothing
    _world->addRigidBody(&body, group, mask);
    body.activate(true);
    state.inWorld = true;
    state.slot = _bodies.size();
    _bodies.push_back(&state);
    for (ColliderState* trigger : state.triggers)
        trigger->object.setWorldTransform(objectPose * trigger->offset);
}

// Also works on a body that is not in the world. The btRigidBody is kept with its velocity, so a
// rebuild does not stop a moving body.
void WorldImpl::RemoveBody(BodyState& state) {
    if (state.inWorld) {
        _world->removeRigidBody(state.body.get());
        SwapRemove(_bodies, state.slot);
        state.inWorld = false;
    }
    // Parts are queued so that the flush finds each a new place: in this body again, as a static,
    // or nowhere.
    for (ColliderState* part : state.parts) {
        part->placement = ColliderState::Placement::Out;
        part->body = nullptr;
        Queue(*part);
    }
    state.parts.clear();
    // RemoveCollider shrinks this list, hence the loop on its end instead of an iterator.
    while (!state.triggers.empty()) {
        ColliderState& trigger = *state.triggers.back();
        RemoveCollider(trigger);
        Queue(trigger);
    }
}

void WorldImpl::AddStatic(ColliderState& state) {
    Collider& owner = *state.owner;
    Object& object = owner.GetGameObject();
    btCollisionObject& co = state.object;
    co.setCollisionShape(state.shape.get());
    co.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (owner.IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // With forced box updates off, Bullet skips sleeping objects; an active static would be
    // re-boxed every step.
    co.forceActivationState(ISLAND_SLEEPING);
    co.setFriction(owner.Friction());
    co.setRestitution(owner.Bounciness());
    // Before the add, since Bullet computes the first box from the pose at that moment.
    SetStaticPose(state);
    const auto [group, mask] = FilterOf(object.Layer());
    _world->addCollisionObject(&co, group, mask);
    _columns.Insert(state);
    object.GetTransform().Watch();  // SyncStatics looks only when a watched one changed
    state.placement = ColliderState::Placement::Static;
    state.slot = _statics.size();
    _statics.push_back({&object, &state, object.GetTransform().Version(), object.LayerVersion()});
    // A sleeper touching the new collider would not notice it otherwise.
    WakeBodiesIn(co);
}

void WorldImpl::AddTrigger(ColliderState& state, BodyState& body) {
    Collider& owner = *state.owner;
    Object& object = owner.GetGameObject();
    btCollisionObject& co = state.object;
    co.setCollisionShape(state.shape.get());
    co.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bullet skips a pair when both objects are inactive; staying active keeps contacts with
    // sleeping bodies alive and has Bullet refresh this box each step.
    co.forceActivationState(DISABLE_DEACTIVATION);
    const btTransform pose = PoseOf(object.GetTransform()) * state.offset;
    co.setWorldTransform(pose);
    co.setInterpolationWorldTransform(pose);
    // The state may hold a floor from earlier use as a static, which does not apply to a moving
    // trigger.
    state.floor.valid = false;
    const auto [group, mask] = FilterOf(object.Layer());
    _world->addCollisionObject(&co, group, mask);
    state.placement = ColliderState::Placement::Trigger;
    state.body = &body;
    // FlushBody adds the body after this, so PairFilter already sees the shared body when their
    // boxes first meet.
    state.tag.body = &body;
    state.slot = body.triggers.size();
    body.triggers.push_back(&state);
}

// Leaves any state at Out and queues nothing. For a part it only resets the fields: the body's
// parts list and shape are the caller's concern.
void WorldImpl::RemoveCollider(ColliderState& state) {
    switch (state.placement) {
        case ColliderState::Placement::Static:
            _columns.Erase(state);
            _world->removeCollisionObject(&state.object);
            // The same swap as SwapRemove, written out because the slot belongs to the state
            // inside the entry.
            _statics[state.slot] = _statics.back();
            _statics[state.slot].state->slot = state.slot;
            _statics.pop_back();
            // The object keeps its shape and pose after leaving Bullet, so its box can still be
            // computed. A trigger carries nothing, so nothing needs waking.
            if (state.object.hasContactResponse())
                WakeBodiesIn(state.object);  // whatever rested on it must fall
            break;
        case ColliderState::Placement::Trigger:
            _world->removeCollisionObject(&state.object);
            SwapRemove(state.body->triggers, state.slot);
            break;
        case ColliderState::Placement::Part:
        case ColliderState::Placement::Out:
            break;
    }
    state.placement = ColliderState::Placement::Out;
    state.body = nullptr;
    state.tag.body = nullptr;
}

// Uses the object's shape and pose as they are now, so a move needs one call before and one after.
// For a box ending at y = 1.0 the grown bounds end at 1.1: a body's box starting at 1.05 wakes,
// one at 1.2 sleeps on.
void WorldImpl::WakeBodiesIn(const btCollisionObject& object) {
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    // Only dynamic bodies wake, a few against the tiles' thousands: each body's box in the
    // broadphase is tested as the broadphase's own search would test it, without walking the
    // tree of every tile.
    const btDbvtVolume bounds = btDbvtVolume::FromMM(min - margin, max + margin);
    for (BodyState* state : _bodies) {
        btRigidBody& body = *state->body;
        const auto* proxy = static_cast<const btDbvtProxy*>(body.getBroadphaseHandle());
        if (proxy && proxy->leaf && Intersect(proxy->leaf->volume, bounds) &&
            MotionOf(body) == Motion::Dynamic)
            body.activate(true);
    }
}

// Shapes and mass --------------------------------------------------------------------------------

void WorldImpl::EnsureShape(ColliderState& state, Vec3 lossyScale) {
    const ColliderShape wanted = state.owner->Shape();
    const Vec3 scale = glm::abs(lossyScale);
    // Exact comparison is meant: unchanged input gives the same numbers. Center() is read only
    // past this test, so a new centre alone takes effect through shapeDirty.
    if (!state.shapeDirty && state.shape && wanted == state.builtShape && scale == state.builtScale)
        return;
    state.shape = SharedShape(wanted, scale);
    state.builtShape = wanted;
    state.builtScale = scale;
    state.offset = btTransform(btQuaternion::getIdentity(), ToBt(state.owner->Center() * scale));
    state.shapeDirty = false;
}

// Colliders with equal scaled sizes share one Bullet shape, so a shape must not be altered after
// it is made. The cache holds weak pointers: a shape dies with its last user, and its expired
// entry is overwritten on the next request.
std::shared_ptr<btCollisionShape> WorldImpl::SharedShape(const ColliderShape& shape, Vec3 scale) {
    const ScaledShape scaled = Scale(shape, scale);
    // Keyed after scaling, so different sizes and scales that come to the same numbers meet in one
    // entry.
    const ShapeKey key{static_cast<int>(scaled.kind), scaled.a, scaled.b, scaled.c, scaled.d};
    auto it = _shapeCache.find(key);
    if (it != _shapeCache.end())
        if (auto existing = it->second.lock())
            return existing;
    std::shared_ptr<btCollisionShape> created = MakeShape(scaled);
    _shapeCache[key] = created;
    return created;
}

void WorldImpl::BuildBodyShape(BodyState& state) {
    btRigidBody& body = *state.body;
    state.sphereRadius = 0.0f;
    state.massOffset.setIdentity();
    // The body may still point at the old shape until setCollisionShape below; it is out of the
    // world at this time.
    state.shape.reset();
    if (state.parts.empty()) {
        body.setCollisionShape(&_emptyShape);
        return;
    }
    const ColliderState& first = *state.parts.front();
    // A single part needs no compound: the body takes the shared shape and its frame moves to the
    // collider's centre. The radius stays 0 unless that part is a sphere.
    if (state.parts.size() == 1) {
        state.shape = first.shape;
        state.massOffset = first.offset;
        if (first.builtShape.kind == ColliderShape::Kind::Sphere)
            state.sphereRadius =
                static_cast<float>(static_cast<const btSphereShape&>(*first.shape).getRadius());
    } else {
        // No child tree: queries against a few children stay allocation-free.
        auto compound = std::make_shared<CompoundWithParts>();
        for (const ColliderState* part : state.parts)
            compound->Add(part->offset, part->shape);
        state.shape = compound;
    }
    body.setCollisionShape(state.shape.get());
    // Bullet has one friction and one restitution per body, so the first part's values apply to
    // all of them.
    body.setFriction(first.owner->Friction());
    body.setRestitution(first.owner->Bounciness());
}

void WorldImpl::UpdateMassProperties(BodyState& state) {
    const Rigidbody& owner = *state.owner;
    btRigidBody& body = *state.body;
    if (owner.IsKinematic()) {
        // Mass 0 means immovable to the solver: the body pushes others and is not pushed.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Left at zero without parts, which Bullet turns into an inverse inertia of zero, so
        // torques do not turn the body.
        btVector3 inertia(0, 0, 0);
        if (!state.parts.empty())
            state.shape->calculateLocalInertia(owner.Mass(), inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(owner.Mass(), inertia);
        // Forced, because setActivationState leaves DISABLE_DEACTIVATION in place and a body that
        // was kinematic before would then never fall asleep.
        body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
    if (owner.UseGravity()) {
        // The flag decides whether Bullet's world may overwrite the body's gravity, both when the
        // body is added and when the world's gravity changes.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet turns the acceleration into a force with the current mass, so this has to follow
        // setMassProps.
        body.setGravity(_world->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    const RigidbodyConstraints frozen = owner.Constraints();
    auto free = [&](RigidbodyConstraints flag) { return HasFlag(frozen, flag) ? 0.0f : 1.0f; };
    // Factors per world axis: freezing just Y gives (1, 0, 1), so impulses and forces along Y have
    // no effect.
    body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                   free(RigidbodyConstraints::FreezePositionY),
                                   free(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                    free(RigidbodyConstraints::FreezeRotationY),
                                    free(RigidbodyConstraints::FreezeRotationZ)));
    // A body that cannot turn has no use for Bullet's gyroscopic term (on by default), which
    // the solver would otherwise work out for it every step.
    const bool turns = !HasFlag(frozen, RigidbodyConstraints::FreezeRotation);
    body.setFlags(turns ? body.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                        : body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    body.setDamping(0, 0);  // drag is applied by the world, with the documented meaning
    // Fast bodies sweep their core sphere so they do not tunnel through thin tiles.
    const float core = state.parts.empty() ? 0.0f : CoreRadius(state.parts);
    // Bullet sweeps when a step moves the body farther than the threshold, and 0 turns that off. A
    // core of 0.5 gives a sweep of radius 0.45 beyond 0.25 per step.
    body.setCcdMotionThreshold(owner.IsKinematic() ? 0.0f : core * 0.5f);
    body.setCcdSweptSphereRadius(core * 0.9f);
}

// EnsureShape must have run, as offset and built shape are used here. The broadphase is not told:
// the caller adds the object or updates its box.
void WorldImpl::SetStaticPose(ColliderState& state) {
    const Transform& transform = state.owner->GetTransform();
    const btTransform pose = PoseOf(transform) * state.offset;
    state.object.setWorldTransform(pose);
    state.object.setInterpolationWorldTransform(pose);
    state.floor = FloorTopOf(state.builtShape, state.builtScale, state.owner->IsTrigger(), pose);
}

// Per step ---------------------------------------------------------------------------------------

void WorldImpl::Step(float dt) {
    // Before the lock, since Flush does nothing once it is set.
    Flush();
    _locked = true;
    SyncStatics();
    SyncBodiesBeforeStep(dt);
    // With 0 substeps Bullet takes exactly one step of length dt instead of cutting it into fixed
    // ones.
    _world->stepSimulation(dt, 0);
    SyncBodiesAfterStep();
    _triggers.Collect(*_dispatcher);
    // Stay locked: the trigger states stay valid until they are reported.
}

void WorldImpl::ReportTriggers() {
    _locked = true;
    _triggers.Report();
    // Lifted before the flush, which applies what listeners queued along with changes queued
    // during the step.
    _locked = false;
    Flush();
}

void WorldImpl::SyncStatics() {
    // Statics seldom move: unless one of them (or a parent) did since the last look, none needs
    // comparing with its object.
    const std::uint64_t changes = _engine.WatchedChanges();
    if (changes == _staticChangesSeen)
        return;
    _staticChangesSeen = changes;
    for (StaticEntry& entry : _statics) {
        Object& object = *entry.object;
        Transform& transform = object.GetTransform();
        const bool moved = transform.Version() != entry.transformVersion;
        const bool relayered = object.LayerVersion() != entry.layerVersion;
        if (!moved && !relayered)
            continue;
        entry.transformVersion = transform.Version();
        entry.layerVersion = object.LayerVersion();
        ColliderState* state = entry.state;
        btCollisionObject& co = state->object;
        WakeBodiesIn(co);  // whatever rested on it or touched it at its old place
        // Keeps the old shape alive while the object still points to it, and stops a new shape
        // from getting the same address, which would defeat the comparison below.
        const std::shared_ptr<btCollisionShape> previous = state->shape;
        EnsureShape(*state, transform.LossyScale());
        if (relayered || state->shape != previous) {
            // A new filter or shape: a fresh proxy finds its pairs at once.
            _world->removeCollisionObject(&co);
            co.setCollisionShape(state->shape.get());
            SetStaticPose(*state);
            const auto [group, mask] = FilterOf(object.Layer());
            _world->addCollisionObject(&co, group, mask);
        } else {
            SetStaticPose(*state);
            // Bullet does not re-box a sleeping static by itself, so its old box would stay in the
            // broadphase.
            _world->updateSingleAabb(&co);
        }
        _columns.Update(*state);
        WakeBodiesIn(co);
    }
}

void WorldImpl::SyncBodiesBeforeStep(float dt) {
    for (BodyState* state : _bodies) {
        Rigidbody& owner = *state->owner;
        Object& object = owner.GetGameObject();
        Transform& transform = object.GetTransform();
        btRigidBody& body = *state->body;
        // Group and mask live in the broadphase proxy, which is made on adding, so the body and
        // its triggers are taken out and added again.
        if (object.LayerVersion() != state->layerVersion) {
            state->layerVersion = object.LayerVersion();
            _world->removeRigidBody(&body);
            auto [group, mask] = FilterOf(object.Layer());
            if (state->parts.empty())
                group = mask = 0;
            _world->addRigidBody(&body, group, mask);
            body.activate(true);  // a sleeper would not notice what it no longer meets
            for (ColliderState* trigger : state->triggers) {
                _world->removeCollisionObject(&trigger->object);
                _world->addCollisionObject(&trigger->object, group, mask);
            }
        }
        if (transform.Version() != state->transformVersion) {
            // Moved from outside the simulation: a teleport that keeps the velocity.
            state->transformVersion = transform.Version();
            const btTransform pose = PoseOf(transform) * state->massOffset;
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
            // Only queued, because the world is locked: this step still runs with the old size.
            if (!state->parts.empty() &&
                glm::abs(transform.LossyScale()) != state->parts.front()->builtScale)
                QueueObject(object);  // rebuilt with the new scale at the next flush
        }
        if (state->moveToPosition || state->moveToRotation) {
            // Starts from the current pose so that a request for just a position keeps the
            // rotation, and the reverse.
            btTransform objectTarget = state->ObjectPose();
            if (state->moveToPosition)
                objectTarget.setOrigin(state->targetPosition);
            if (state->moveToRotation)
                objectTarget.setRotation(state->targetRotation);
            const btTransform target = objectTarget * state->massOffset;
            body.setWorldTransform(target);
            if (!owner.IsKinematic())
                body.setInterpolationWorldTransform(target);  // kinematic: travels, with velocity
            body.activate(true);
            state->moveToPosition = state->moveToRotation = false;
            // Tells SyncBodiesAfterStep to write a kinematic body's new pose back.
            state->moved = true;
        }
        // Drag 2 with dt 0.02 keeps 0.96 of the velocity. Drag 100 would give 1 - 2 = -1 and
        // reverse it, so the factor stops at 0.
        if (!owner.IsKinematic() && body.isActive()) {
            if (owner.Drag() > 0)
                body.setLinearVelocity(body.getLinearVelocity() *
                                       std::max(0.0f, 1.0f - owner.Drag() * dt));
            if (owner.AngularDrag() > 0)
                body.setAngularVelocity(body.getAngularVelocity() *
                                        std::max(0.0f, 1.0f - owner.AngularDrag() * dt));
        }
        // Before the simulation, so contacts are found at the pose after any teleport or requested
        // move.
        MoveTriggers(*state);
    }
}

void WorldImpl::SyncBodiesAfterStep() {
    for (BodyState* state : _bodies) {
        btRigidBody& body = *state->body;
        const bool kinematic = state->owner->IsKinematic();
        // A kinematic body that was not asked to move and a sleeping dynamic one have no new pose
        // to write. Skipping them also leaves their transform versions alone.
        if (kinematic ? !state->moved : !body.isActive())
            continue;
        state->moved = false;
        Transform& transform = state->owner->GetTransform();
        const btTransform pose = state->ObjectPose();
        transform.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // The write above changes the version; without this the next step would treat it as a
        // teleport.
        state->transformVersion = transform.Version();
        _world->updateSingleAabb(&body);  // queries until the next step see the new place
        MoveTriggers(*state);
        for (ColliderState* trigger : state->triggers)
            _world->updateSingleAabb(&trigger->object);
    }
}

// Sets poses only. The boxes follow in Bullet's step, or through the caller after the step.
void WorldImpl::MoveTriggers(BodyState& state) {
    if (state.triggers.empty())
        return;
    const btTransform pose = state.ObjectPose();
    for (ColliderState* trigger : state.triggers)
        trigger->object.setWorldTransform(pose * trigger->offset);
}

// Lookups ----------------------------------------------------------------------------------------

ColliderState* WorldImpl::LiveCollider(const btCollisionObject* object, int child) {
    const Tag* tag = TagOf(object);
    if (!tag)
        return nullptr;
    ColliderState* state = nullptr;
    // A trigger's tag names both its collider and its body, so the collider is tried first; a
    // body's own tag leads to the part by child index.
    if (tag->collider) {
        state = tag->collider;
    } else if (tag->body && tag->body->owner && tag->body->owner->IsActiveAndEnabled()) {
        state = tag->body->Part(child);
    }
    // Bullet can still hold a collider that was released or disabled since the last flush, also as
    // a child of an active body, so the owner is checked again here.
    if (!state || !state->owner || !state->owner->IsActiveAndEnabled())
        return nullptr;
    return state;
}

}  // namespace engine::physics::internal
