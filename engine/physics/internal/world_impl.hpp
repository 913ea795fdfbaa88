#pragma once
// Private to engine_physics: the Bullet world behind PhysicsWorld.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

#include "engine/physics/internal/bullet.hpp"
#include "engine/physics/internal/states.hpp"
#include "engine/physics/internal/static_columns.hpp"
#include "engine/physics/internal/triggers.hpp"
#include "engine/physics/physics_settings.hpp"
#include "engine/physics/raycast_hit.hpp"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace engine::physics::internal {

class SmoothFloorWorld;

/// Owns the Bullet world and every collider and body state. Component callbacks only queue
/// their state; Flush() applies the queue at safe points (start of a step, after the trigger
/// reports, before a query), never while Bullet or the trigger reports are running.
class WorldImpl {
  public:
    WorldImpl(Engine& engine, const PhysicsSettings& settings);
    ~WorldImpl();

    static WorldImpl& Of(Engine& engine);

    [[nodiscard]] Engine& GetEngine() const { return _engine; }
    [[nodiscard]] const PhysicsSettings& Settings() const { return _settings; }
    void SetGravity(Vec3 gravity);
    [[nodiscard]] int ObjectCount() const;

    // Components --------------------------------------------------------------------------
    ColliderState& StateOf(Collider& collider);
    BodyState& StateOf(Rigidbody& body);
    /// Something about this object's colliders or body changed: re-derive them at the flush.
    void QueueObject(Object& object);
    void Release(ColliderState& state);
    void Release(BodyState& state);
    void Flush();
    /// With no object left in it (a scene has just unloaded), starts Bullet's world afresh.
    void RenewIfEmpty();

    // Frame -------------------------------------------------------------------------------
    void Step(float dt);
    void ReportTriggers();

    // Queries -----------------------------------------------------------------------------
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, LayerMask layers,
                 QueryTriggers triggers);
    int RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::span<RaycastHit> results,
                   LayerMask layers, QueryTriggers triggers);
    int OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, LayerMask layers,
                      QueryTriggers triggers);

    /// The collider a query or contact found: `object` with compound child `child`; nullptr if
    /// it is gone or no longer wanted in the world.
    [[nodiscard]] static ColliderState* LiveCollider(const btCollisionObject* object, int child);

  private:
    void BuildBullet();
    void Queue(ColliderState& state);
    void Queue(BodyState& state);
    void FlushBody(BodyState& state);
    void FlushCollider(ColliderState& state);
    void RemoveBody(BodyState& state);
    void AddBody(BodyState& state);
    void RemoveCollider(ColliderState& state);
    void AddStatic(ColliderState& state);
    void AddTrigger(ColliderState& state, BodyState& body);
    void DeleteReleased();

    void EnsureShape(ColliderState& state, Vec3 lossyScale);
    std::shared_ptr<btCollisionShape> SharedShape(const ColliderShape& shape, Vec3 scale);
    void BuildBodyShape(BodyState& state);
    void UpdateMassProperties(BodyState& state);
    void SetStaticPose(ColliderState& state);
    void WakeBodiesIn(const btCollisionObject& object);
    [[nodiscard]] std::pair<int, int> FilterOf(int layer) const;

    /// A ray straight up or down, through the statics of its column and the bodies.
    template <class Walk>
    void WalkColumn(const btVector3& from, const btVector3& to, Walk& walk);

    void SyncStatics();
    void SyncBodiesBeforeStep(float dt);
    void SyncBodiesAfterStep();
    void MoveTriggers(BodyState& state);

    Engine& _engine;
    PhysicsSettings _settings;

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    /// Sphere-prism contacts: [query][swapped].
    std::unique_ptr<btCollisionAlgorithmCreateFunc> _sphereHex[2][2];
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<SmoothFloorWorld> _world;
    btEmptyShape _emptyShape;
    btSphereShape _querySphere{0.5};
    btCollisionObject _queryObject;

    std::vector<std::unique_ptr<ColliderState>> _colliderStates;
    std::vector<std::unique_ptr<BodyState>> _bodyStates;
    /// A static collider in the world, with what its object looked like when last placed:
    /// compact, because every step compares all of them with their objects.
    struct StaticEntry {
        Object* object;
        ColliderState* state;
        std::uint32_t transformVersion;
        std::uint64_t layerVersion;
    };
    std::vector<StaticEntry> _statics;
    StaticColumns _columns;                ///< the same statics, by where they stand
    std::uint64_t _staticChangesSeen = 0;  ///< Engine::WatchedChanges() at the last SyncStatics
    std::vector<BodyState*> _bodies;       ///< in the world
    std::vector<ColliderState*> _queuedColliders;
    std::vector<BodyState*> _queuedBodies;
    std::vector<ColliderState*> _releasedColliders;
    std::vector<BodyState*> _releasedBodies;
    using ShapeKey = std::tuple<int, float, float, float, float>;
    std::map<ShapeKey, std::weak_ptr<btCollisionShape>> _shapeCache;

    TriggerTracker _triggers;
    std::uint32_t _nextSerial = 1;
    bool _locked = false;  ///< Bullet or the trigger reports are running: only queue
};

}  // namespace engine::physics::internal
