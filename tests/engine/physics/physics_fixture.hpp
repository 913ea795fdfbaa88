#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/hex_prism_collider.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace hexfall::test {

/// An engine with a physics world (the default settings unless a test passes its own) and
/// helpers for the objects the game puts in it: hex tiles on CELL and spheres on CHARACTER.
class PhysicsTest : public ::testing::Test {
  public:
    static constexpr float kStep = 0.02f;
    static constexpr float kTileRadius = 0.866f / 0.8660254f;  // inner radius 0.866
    static constexpr float kTileHeight = 0.5f;

    PhysicsTest() : PhysicsTest(engine::physics::PhysicsSettings::Defaults()) {}
    explicit PhysicsTest(const engine::physics::PhysicsSettings& settings)
        : world(engine.AddSubsystem(
              std::make_unique<engine::physics::PhysicsWorld>(engine, settings))) {}

    /// A tile whose top face is at `top`.
    engine::Object& Tile(engine::Vec3 centerOfTop, bool flatFloor = true) {
        engine::Object& tile = engine.CreateObject("Tile");
        tile.SetLayer(engine::physics::Layers::CELL);
        tile.GetTransform().SetPosition(centerOfTop - engine::Vec3(0, kTileHeight / 2, 0));
        auto* collider = tile.AddComponent<engine::physics::HexPrismCollider>();
        collider->SetRadius(kTileRadius);
        collider->SetHeight(kTileHeight);
        collider->SetFlatFloor(flatFloor);
        return tile;
    }

    engine::physics::Rigidbody& Sphere(engine::Vec3 center, float radius = 0.5f,
                                       int layer = engine::physics::Layers::CHARACTER) {
        engine::Object& sphere = engine.CreateObject("Sphere");
        sphere.SetLayer(layer);
        sphere.GetTransform().SetPosition(center);
        sphere.AddComponent<engine::physics::SphereCollider>()->SetRadius(radius);
        return *sphere.AddComponent<engine::physics::Rigidbody>();
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            engine.Tick(kStep);
    }

    engine::Engine engine;
    engine::physics::PhysicsWorld& world;
};

}  // namespace hexfall::test
