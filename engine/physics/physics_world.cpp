/*
 * Forwards queries, gravity and stepping to an internal implementation object, which keeps the
 * Bullet types out of the public header. Settings are resolved once, at construction. A
 * subscription to scene unloading lasts from constructor to destructor and lets the implementation
 * renew itself between scenes. Stepping has two phases: FixedStep advances the simulation, then
 * AfterFixedStep delivers the trigger reports.
 */
#include "engine/physics/physics_world.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/internal/world_impl.hpp"

namespace engine::physics {
namespace {

// A missing resource means defaults, but a malformed one throws out of the constructor. The path
// serves only to name the file in errors.
PhysicsSettings SettingsFor(Engine& engine) {
    Resources& resources = engine.GetResources();
    if (!resources.Exists("PhysicsSettings"))
        return PhysicsSettings::Defaults();
    return PhysicsSettings::FromJson(*resources.LoadJson("PhysicsSettings"),
                                     resources.ResourceFile("PhysicsSettings", ".json").string());
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : PhysicsWorld(engine, SettingsFor(engine)) {}

PhysicsWorld::PhysicsWorld(Engine& engine, const PhysicsSettings& settings)
    : _engine(engine), _impl(std::make_unique<internal::WorldImpl>(engine, settings)) {
    // The callback uses _impl through this, so it is registered only once _impl exists.
    _unloadSubscription =
        engine.sceneUnloaded.Subscribe([this](const std::string&) { _impl->RenewIfEmpty(); });
}

PhysicsWorld::~PhysicsWorld() {
    // Runs before the members are destroyed; otherwise a later unload would call into a dead
    // world.
    _engine.sceneUnloaded.Unsubscribe(_unloadSubscription);
}

const PhysicsSettings& PhysicsWorld::Settings() const {
    return _impl->Settings();
}

Vec3 PhysicsWorld::Gravity() const {
    return _impl->Settings().gravity;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    _impl->SetGravity(gravity);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           LayerMask layers, QueryTriggers triggers) {
    return _impl->Raycast(origin, direction, maxDistance, hit, layers, triggers);
}

int PhysicsWorld::RaycastNonAlloc(Vec3 origin, Vec3 direction, std::span<RaycastHit> results,
                                  float maxDistance, LayerMask layers, QueryTriggers triggers) {
    return _impl->RaycastAll(origin, direction, maxDistance, results, layers, triggers);
}

int PhysicsWorld::OverlapSphereNonAlloc(Vec3 center, float radius, std::span<Collider*> results,
                                        LayerMask layers, QueryTriggers triggers) {
    return _impl->OverlapSphere(center, radius, results, layers, triggers);
}

void PhysicsWorld::FixedStep(float dt) {
    _impl->Step(dt);
}

void PhysicsWorld::AfterFixedStep() {
    _impl->ReportTriggers();
}

// Not const, because flushing applies queued changes to the world.
int PhysicsWorld::ObjectCount() {
    _impl->Flush();
    return _impl->ObjectCount();
}

}  // namespace engine::physics
