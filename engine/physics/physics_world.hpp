#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/physics_settings.hpp"
#include "engine/physics/raycast_hit.hpp"

namespace engine {
class Engine;
}

namespace engine::physics {

class Collider;
namespace internal {
class WorldImpl;
}

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// The physics world of one Engine (metres, seconds, kilograms), backed by Bullet. Get it with
/// engine.GetSubsystem<PhysicsWorld>(); colliders and rigid bodies join it by themselves.
/// Each fixed step: pending additions and removals are applied, moved transforms and changed
/// layers are picked up, the world advances by dt, dynamic bodies write their poses back, and
/// trigger pairs are collected; AfterFixedStep then reports entries and exits to listeners
/// (ITriggerListener) and applies what they added or removed. Main thread only.
class PhysicsWorld final : public Subsystem {
  public:
    /// Reads the resource "PhysicsSettings" when the engine's assets have it, else Defaults().
    explicit PhysicsWorld(Engine& engine);
    PhysicsWorld(Engine& engine, const PhysicsSettings& settings);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    [[nodiscard]] const PhysicsSettings& Settings() const;
    [[nodiscard]] Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    // Queries. Each searches only colliders whose object's layer is in `layers`, regardless of
    // the collision matrix, and never allocates memory. Colliders are found where the last step
    // left them (a static collider moved since is found at its new place after the next step).

    /// The closest hit along the ray within maxDistance; `direction` need not be unit length.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask layers = kDefaultQueryLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Up to results.size() hits along the ray, closest first; returns how many were written.
    int RaycastNonAlloc(Vec3 origin, Vec3 direction, std::span<RaycastHit> results,
                        float maxDistance = kInfinity, LayerMask layers = kDefaultQueryLayers,
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Colliders overlapping the sphere (touching counts), each once, in the broadphase's order,
    /// up to results.size(); returns how many were written. A zero-length sphere sweep.
    int OverlapSphereNonAlloc(Vec3 center, float radius, std::span<Collider*> results,
                              LayerMask layers = kDefaultQueryLayers,
                              QueryTriggers triggers = QueryTriggers::UseGlobal);

    void FixedStep(float dt) override;
    void AfterFixedStep() override;

    /// Collision objects in the simulation (statics, bodies, trigger volumes), pending
    /// additions and removals applied first.
    [[nodiscard]] int ObjectCount();

  private:
    friend class internal::WorldImpl;
    Engine& _engine;
    std::unique_ptr<internal::WorldImpl> _impl;
    SubscriptionId _unloadSubscription = 0;
};

/// Allocations the physics library has made in this process so far (benchmarks and tests use
/// it to show that stepping and querying allocate nothing).
[[nodiscard]] std::uint64_t LibraryAllocationCount();

}  // namespace engine::physics
