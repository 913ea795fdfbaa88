#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/component_registration.hpp"
#include "core/data/static/static_data_container.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/hex_prism_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/level/character.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {

/// An engine on the repository's assets with the game's component types and catalogue, plain
/// floor tiles (solid prisms on CELL that never crumble) and characters from the shipped
/// templates. Frames are one physics step long.
class CharacterFixture : public ::testing::Test {
  public:
    static constexpr float kStep = 0.02f;
    static constexpr float kRadius = 0.4f;  // the templates' sphere

    CharacterFixture() {
        engine::EngineConfig config;
        config.assetDir = AssetDir();
        engine = std::make_unique<engine::Engine>(config);
        RegisterComponents(engine->GetComponentTypes());
        catalogue = vinto::core::Data::Static::StaticDataContainer::LoadResource<
            vinto::game::GameStaticDataContainer>(engine->GetResources(), "StaticData");
    }

    engine::physics::PhysicsWorld& World() {
        return engine->GetSubsystem<engine::physics::PhysicsWorld>();
    }

    /// A tile whose top face is at `top` (x, z its centre).
    engine::Object& Tile(engine::Vec3 top) {
        engine::Object& tile = engine->CreateObject("Tile");
        tile.SetLayer(engine::physics::Layers::CELL);
        tile.GetTransform().SetPosition(top);
        auto* prism = tile.AddComponent<engine::physics::HexPrismCollider>();
        prism->SetRadius(1.0f);
        prism->SetHeight(0.5f);
        prism->SetCenter({0.0f, -0.25f, 0.0f});
        return tile;
    }

    /// A hexagonal disc of tiles `rings` rings around (0, top, 0).
    void Floor(int rings, float top = 10.0f) {
        for (int q = -rings; q <= rings; ++q)
            for (int r = std::max(-rings, -q - rings); r <= std::min(rings, -q + rings); ++r)
                Tile({0.866f * static_cast<float>(2 * q + r), top, 1.5f * static_cast<float>(r)});
    }

    /// An active copy of a character template ("UserCharacter" or "BotCharacter") standing at
    /// `position` (the sphere's centre), facing +z, not moving until told.
    vinto::game::Level::Character& Spawn(const std::string& name, engine::Vec3 position,
                                         bool moveable = false) {
        engine::Object& object =
            engine->Instantiate(*engine->GetResources().LoadTemplate("Prefabs/Characters/" + name));
        object.GetTransform().SetPosition(position);
        auto* character = object.GetComponent<vinto::game::Level::Character>();
        character->Moveable = moveable;
        object.SetActive(true);
        return *character;
    }

    /// A camera looking at the origin from above and behind, so the arena is on screen.
    void Camera(engine::Vec3 lookAt = {0.0f, 10.0f, 0.0f}) {
        engine::Object& camera = engine->CreateObject("Camera");
        camera.AddComponent<engine::render::Camera>();
        camera.GetTransform().SetPosition(lookAt + engine::Vec3(0.0f, 8.0f, -12.0f));
        camera.GetTransform().LookAt(lookAt);
    }

    const vinto::core::Data::Static::ResourceStaticData& Resource(const std::string& ident) {
        const auto* found = catalogue->GetResourceByIdent(ident);
        EXPECT_NE(found, nullptr) << ident;
        return *found;
    }

    static engine::physics::Rigidbody& Body(vinto::game::Level::Character& character) {
        return *character.GetGameObject().GetComponent<engine::physics::Rigidbody>();
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            engine->Tick(kStep);
    }

    LogCapture logs;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<vinto::game::GameStaticDataContainer> catalogue;
};

}  // namespace hexfall::test
