#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "app/component_registration.hpp"
#include "app/render_setup.hpp"
#include "engine/camera/camera_brain.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/layers.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"

namespace hexfall::test {
namespace {

using engine::Vec3;

/// A main camera with a brain following a character from above and behind, as the game view
/// does, and the game's own tiles: one on the floor above, on the line from camera to character,
/// one on that floor two tiles aside, one on the character's own floor, right under it.
class FollowedTargetFadeTest : public ::testing::Test {
  protected:
    FollowedTargetFadeTest() : engine(Config()) {
        RegisterComponents(engine.GetComponentTypes());
        InstallRendering(engine);
        engine::Object& main = engine.CreateObject("Main Camera");
        main.tag = "MainCamera";
        main.AddComponent<engine::render::Camera>();
        main.AddComponent<engine::camera::CameraBrain>()->DefaultBlendTime = 0.0f;
        character = &engine.CreateObject("Character");
        character->GetTransform().SetPosition({0.0f, 70.4f, 0.0f});
        view =
            engine.CreateObject("GameVirtualCamera").AddComponent<engine::camera::VirtualCamera>();
        view->Follow = character;
        view->LookAt = character;
        view->FollowOffset = {0.0f, 14.0f, -18.0f};
        view->PositionDamping = 0.0f;
        view->RotationDamping = 0.0f;
        // The line from (0, 84.4, -18) to the character crosses the floor above (tops at 80)
        // 4.4 / 14 of the way down.
        const float crossingZ = -18.0f + 18.0f * 4.4f / 14.0f;
        between = Tile({0.0f, 80.0f, crossingZ});
        aside = Tile({3.5f, 80.0f, crossingZ});
        below = Tile({0.0f, 70.0f, 0.0f});
    }

    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        const char* assets = std::getenv("HEXFALL_ASSET_DIR");
        config.assetDir = assets && *assets ? assets : "../assets";
        return config;
    }

    const engine::render::MeshRenderer* Tile(Vec3 position) {
        auto& tile = engine.Instantiate(*engine.GetResources().LoadTemplate("Prefabs/Cell"),
                                        position, engine::Quat{1, 0, 0, 0});
        return tile.GetComponentInChildren<engine::render::MeshRenderer>();
    }

    /// The drawn alpha of a renderer in the main camera's queue, or -1 when it is not drawn.
    float DrawnAlpha(const engine::render::MeshRenderer* renderer) {
        const auto& queue = engine.GetSubsystem<engine::render::Renderer>().BuildQueue();
        const engine::Vec3 position = renderer->GetTransform().Position();
        for (const auto& batch : queue.Batches())
            for (std::uint32_t i = 0; i < batch.instanceCount; ++i) {
                const auto& instance = queue.Instances()[batch.firstInstance + i];
                if (glm::length(Vec3(instance.model[3]) - position) < 1e-3f)
                    return batch.blended ? instance.color.a : 1.0f;
            }
        return -1.0f;
    }

    /// A figure on the CHARACTER layer: a root with a box body as its child, as the templates
    /// put skins below the character.
    const engine::render::MeshRenderer* Figure(Vec3 position, engine::Transform* parent = nullptr) {
        engine::Object& root = engine.CreateObject("Figure", parent);
        root.SetLayer(engine::physics::Layers::CHARACTER);
        root.GetTransform().SetPosition(position);
        engine::Object& body = engine.CreateObject("Body", &root.GetTransform());
        body.GetTransform().SetPosition(position);
        body.AddComponent<engine::render::MeshFilter>()->SetSharedMesh(
            std::make_shared<engine::render::Mesh>(
                engine::render::primitives::Box({0.5f, 0.6f, 0.7f})));
        return body.AddComponent<engine::render::MeshRenderer>();
    }

    engine::Engine engine;
    engine::Object* character = nullptr;
    engine::camera::VirtualCamera* view = nullptr;
    const engine::render::MeshRenderer* between = nullptr;
    const engine::render::MeshRenderer* aside = nullptr;
    const engine::render::MeshRenderer* below = nullptr;
};

TEST_F(FollowedTargetFadeTest, OnlyTheTileBetweenCameraAndFollowedCharacterFades) {
    engine.Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(DrawnAlpha(between), 0.25f);
    EXPECT_FLOAT_EQ(DrawnAlpha(aside), 1.0f);
    EXPECT_FLOAT_EQ(DrawnAlpha(below), 1.0f);
}

TEST_F(FollowedTargetFadeTest, TheFadeMovesWithTheTargetAndEndsWithAFixedView) {
    engine.Tick(1.0f / 60.0f);
    character->GetTransform().SetPosition({3.5f, 70.4f, 0.0f});
    engine.Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(DrawnAlpha(between), 1.0f);
    EXPECT_FLOAT_EQ(DrawnAlpha(aside), 0.25f);

    view->Follow = nullptr;  // a fixed view, such as the main menu's, that only looks at a point
    engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(engine.GetSubsystem<engine::render::Renderer>().GetOcclusionFade().has_value());
    EXPECT_FLOAT_EQ(DrawnAlpha(aside), 1.0f);
}

TEST_F(FollowedTargetFadeTest, AnotherCharacterInFrontOfTheFollowedOneFadesAsAWhole) {
    character->SetLayer(engine::physics::Layers::CHARACTER);
    const auto* own = Figure({0.0f, 70.4f, 0.0f}, &character->GetTransform());
    const auto* inFront = Figure({0.0f, 77.4f, -9.0f});  // halfway to the camera
    const auto* aside = Figure({3.0f, 77.4f, -9.0f});
    const auto* behind = Figure({0.0f, 70.4f, 2.0f});
    engine.Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(DrawnAlpha(inFront), 0.3f);
    EXPECT_FLOAT_EQ(DrawnAlpha(aside), 1.0f);
    EXPECT_FLOAT_EQ(DrawnAlpha(behind), 1.0f);
    EXPECT_FLOAT_EQ(DrawnAlpha(own), 1.0f);
}

}  // namespace
}  // namespace hexfall::test
