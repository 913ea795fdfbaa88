/*
 * Takes a single tile through its dip, fade and removal in simulated time. The fixture writes a
 * small tile template to a temporary directory and builds an engine on it; a test then makes a
 * tile, starts the crumble by a contact or a direct call, and ticks frames. Results are read from
 * the mesh's uniform UV, the body's local height and a handle that turns false once the tile is
 * destroyed.
 */
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "app/component_registration.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh.hpp"
#include "game/level/cell.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Level::Cell;
using vinto::game::Level::CellColor;

class CellTest : public ::testing::Test {
  protected:
    CellTest() {
        std::filesystem::create_directories(assets.Path() / "Resources" / "Prefabs");
        std::ofstream(assets.Path() / "Resources" / "Prefabs" / "Tile.json") << R"({
          "name": "Tile",
          "components": [{"type": "Cell", "BodyRenderer": "Body", "MeshFilter": "Body"}],
          "children": [{"name": "Body", "components": [
              {"type": "MeshFilter", "mesh": "HexPrism"}, {"type": "MeshRenderer"}]}]
        })";
        engine::EngineConfig config;
        config.assetDir = assets.Path();
        engine = std::make_unique<engine::Engine>(config);
        RegisterComponents(engine->GetComponentTypes());
        auto& camera = engine->CreateObject("Camera");
        camera.AddComponent<engine::render::Camera>();
        camera.GetTransform().SetPosition({0, 5, -10});
        camera.GetTransform().LookAt({0, 0, 0});
        cameraObject = &camera;
        auto& ball = engine->CreateObject("Ball");
        toucher = ball.AddComponent<engine::physics::SphereCollider>();
    }

    Cell& MakeCell() {
        auto& tile = engine->Instantiate(*engine->GetResources().LoadTemplate("Prefabs/Tile"));
        // The cell reference returned below dangles once the tile is removed, so tests check this
        // handle after a removal instead of touching the cell.
        handle = engine::Ref<engine::Object>(&tile);
        auto& cell = *tile.GetComponent<Cell>();
        cell.SetColor(CellColor::Blue);  // as the floor does when it builds the tile
        return cell;
    }

    // From (0, 5, -10) this turns the view towards -z, which leaves a tile at the origin behind
    // the camera.
    void LookAway() { cameraObject->GetTransform().LookAt({0, 5, -20}); }

    // V carries the fade: 0 is full colour and 1 is white. U selects the shade column.
    float V(Cell& cell) { return cell.MeshFilter->GetMesh().UniformUv().y; }
    float U(Cell& cell) { return cell.MeshFilter->GetMesh().UniformUv().x; }

    /// Runs game time forward in 1/100 s frames.
    void Run(double seconds) {
        // Adding 0.5 before the cut rounds to the nearest frame, so a product that lands just
        // below a whole number does not lose one.
        const int frames = static_cast<int>(seconds * 100.0 + 0.5);
        for (int i = 0; i < frames; ++i)
            engine->Tick(0.01f);
    }

    LogCapture logs;
    // Members are destroyed in reverse order, so the engine goes before the directory its assets
    // come from.
    TempDir assets;
    std::unique_ptr<engine::Engine> engine;
    engine::Object* cameraObject = nullptr;
    engine::physics::Collider* toucher = nullptr;
    engine::Ref<engine::Object> handle;
};

TEST_F(CellTest, ANormalCrumbleStaysColouredThenFadesAndIsRemovedAtTwoSeconds) {
    Cell& cell = MakeCell();
    engine->Tick(0.01f);
    cell.OnTriggerEnter(*toucher);
    // Checks fall at 1.4 s (still coloured), 1.75 s (mid-fade), 1.95 s (still there) and 2.05 s
    // (gone). If the second contact restarted the timer, the tile would outlive the last one.
    Run(1.4);
    EXPECT_EQ(V(cell), 0.0f);
    Run(0.35);
    EXPECT_GT(V(cell), 0.05f);
    EXPECT_LT(V(cell), 0.95f);
    cell.OnTriggerEnter(*toucher);  // a second contact only dips; removal time stays
    Run(0.2);
    EXPECT_TRUE(handle);
    Run(0.1);
    EXPECT_FALSE(handle);
}

TEST_F(CellTest, ImmediateCrumbleFadesAtOnceAndEndsAfterHalfASecond) {
    Cell& cell = MakeCell();
    cell.StartDestroy(true);
    Run(0.25);
    EXPECT_GT(V(cell), 0.2f);
    Run(0.2);
    EXPECT_TRUE(handle);
    Run(0.1);
    EXPECT_FALSE(handle);
}

TEST_F(CellTest, StoppingAt1_8SecondsRestoresTheColourAndKeepsTheTile) {
    Cell& cell = MakeCell();
    cell.StartDestroy(false);
    Run(1.8);
    EXPECT_GT(V(cell), 0.0f);
    cell.StopDestroy();
    EXPECT_EQ(V(cell), 0.0f);
    EXPECT_FALSE(cell.IsDestroying());
    // Ends 2.8 s after the start, well past the two-second mark, so a removal left pending by the
    // stop would show.
    Run(1.0);
    EXPECT_TRUE(handle);
    EXPECT_EQ(V(cell), 0.0f);
}

TEST_F(CellTest, OffScreenTilesTurnWhiteAtOnceAndDoNotDip) {
    Cell& cell = MakeCell();
    LookAway();
    const float rest = cell.BodyRenderer->GetTransform().LocalPosition().y;
    cell.OnTriggerEnter(*toucher);
    EXPECT_EQ(V(cell), 1.0f);
    Run(0.1);
    EXPECT_EQ(cell.BodyRenderer->GetTransform().LocalPosition().y, rest);
    // Brings the total to 2.05 s: being off screen changes the look, not the time of removal.
    Run(1.95);
    EXPECT_FALSE(handle);
}

TEST_F(CellTest, TilesThatAreNotDestroyableOnlyDipAndComeBackToRest) {
    Cell& cell = MakeCell();
    cell.Destroyable = false;
    const float rest = cell.BodyRenderer->GetTransform().LocalPosition().y;
    cell.OnTriggerEnter(*toucher);
    Run(0.1);
    EXPECT_LT(cell.BodyRenderer->GetTransform().LocalPosition().y, rest - 0.05f);
    cell.OnTriggerEnter(*toucher);  // a dip during a dip starts from rest again
    Run(1.0);
    EXPECT_NEAR(cell.BodyRenderer->GetTransform().LocalPosition().y, rest, 1e-5);
    EXPECT_FALSE(cell.IsDestroying());
    Run(2.5);
    EXPECT_TRUE(handle);
    cell.StartDestroy(true);  // called directly it still collapses
    Run(0.6);
    EXPECT_FALSE(handle);
}

TEST_F(CellTest, ColoursPickTheCentreOfOneOfThreeShadeColumns) {
    Cell& cell = MakeCell();
    std::set<int> shades;
    // With 200 draws, missing one of three equally likely shades is practically impossible, so the
    // exact set can be compared.
    for (int i = 0; i < 200; ++i) {
        cell.SetColor(CellColor::Violet);
        // Inverts the centre formula (column + 0.5) / 15: a U of 0.3 gives 4.5 - 0.5 = column 4.
        // An edge instead of a centre would leave a half and fail.
        const float column = U(cell) * 15.0f - 0.5f;
        EXPECT_NEAR(column, std::round(column), 1e-4);
        shades.insert(static_cast<int>(std::round(column)));
        EXPECT_EQ(V(cell), 0.0f);
    }
    EXPECT_EQ(shades, (std::set<int>{3, 4, 5}));
}

}  // namespace
}  // namespace hexfall::test
