/*
 * Checks how the floors of a level are built: how a build time is split into steps and tile
 * batches, and in what order and at what pace Level::Generate adds floors while the engine ticks.
 * The fixture writes a one-component tile template into a temporary asset directory and starts an
 * engine on it. MakeLevel then sets up a Level with the wanted floor sizes, and the tests call
 * Generate, let time pass and count the tiles. The fixture owns the floor and colour configs that
 * the level refers to.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "app/component_registration.hpp"
#include "engine/core/engine.hpp"
#include "game/level/grid.hpp"
#include "game/level/level.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Data::FloorColorConfig;
using vinto::game::Data::FloorFormConfig;
using vinto::game::Level::Grid;
using vinto::game::Level::Level;

// The batch is the tile count divided by the steps, rounded down: 10 tiles in 3 steps give 3, and
// 2 tiles in 29 steps give 0. A time of zero still gets one step that takes all 40 tiles, while
// 0.02 s yields no step and a batch of 0.
TEST(GridBuildPlan, StepsAndBatches) {
    struct Case {
        float time;
        int tiles;
        int steps;
        int batch;
    };
    const std::vector<Case> cases = {
        {2.5f, 74, 74, 1}, {1.0f, 2, 29, 0},  {5.0f, 149, 149, 1},
        {0.1f, 10, 3, 3},  {0.0f, 40, 1, 40}, {0.02f, 5, 0, 0},
    };
    for (const auto& c : cases) {
        const auto plan = Grid::PlanBuild(c.time, c.tiles);
        EXPECT_EQ(plan.steps, c.steps) << c.time;
        EXPECT_EQ(plan.batch, c.batch) << c.time;
    }
}

class LevelBuildTest : public ::testing::Test {
  protected:
    LevelBuildTest() {
        std::filesystem::create_directories(assets.Path() / "Resources" / "Prefabs");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine can read it.
        std::ofstream(assets.Path() / "Resources" / "Prefabs" / "Tile.json")
            << R"({"name": "Tile", "components": [{"type": "Cell"}]})";
        engine::EngineConfig config;
        config.assetDir = assets.Path();
        engine = std::make_unique<engine::Engine>(config);
        RegisterComponents(engine->GetComponentTypes());
    }

    // Tiles run in rows of 20, so number 20 lands on (0, 1). Each form has its own allocation,
    // which keeps the returned pointer valid when the vector grows.
    const FloorFormConfig* Floor(int tiles) {
        auto form = std::make_unique<FloorFormConfig>();
        for (int i = 0; i < tiles; ++i)
            form->Positions.push_back({float(i % 20), float(i / 20)});
        forms.push_back(std::move(form));
        return forms.back().get();
    }

    // The floors share one colour config. The position is offset in both x and y because the tests
    // check that tiles follow the height but not the x.
    Level& MakeLevel(const std::vector<int>& floorSizes) {
        auto& object = engine->CreateObject("LevelContainer");
        object.GetTransform().SetPosition({3.0f, 60.0f, 0.0f});
        auto* level = object.AddComponent<Level>();
        level->HexTemplate = engine->GetResources().LoadTemplate("Prefabs/Tile");
        for (int size : floorSizes) {
            level->LevelConfig.FormConfigs.push_back(Floor(size));
            level->LevelConfig.ColorConfigs.push_back(&color);
        }
        return *level;
    }

    // Returns -1 for a floor that does not exist yet, to tell it from one that exists without
    // tiles.
    int Tiles(Level& level, int floor) {
        return floor < level.GridCount() ? static_cast<int>(level.GetGrid(floor).Cells().size())
                                         : -1;
    }

    void RunFor(double seconds) {
        const double until = engine->GetTime().realtimeSinceStartup + seconds;
        // Fine frames: a routine resumes in the first frame past its wait, so coarse frames
        // would stretch every step of a floor build to a whole number of frames.
        while (engine->GetTime().realtimeSinceStartup < until - 1e-9)
            engine->Tick(1.0f / 1000.0f);
    }

    // Members are destroyed in reverse order, so the log capture and the asset directory outlive
    // the engine.
    LogCapture logs;
    TempDir assets;
    std::unique_ptr<engine::Engine> engine;
    std::vector<std::unique_ptr<FloorFormConfig>> forms;
    FloorColorConfig color;
};

TEST_F(LevelBuildTest, FloorsZeroAndOneAtOnceTheRestOverTheGenerateTime) {
    Level& level = MakeLevel({21, 30, 74, 74});
    level.Generate();
    EXPECT_EQ(level.GridCount(), 3);
    EXPECT_EQ(Tiles(level, 0), 21);
    EXPECT_EQ(Tiles(level, 1), 30);
    EXPECT_EQ(Tiles(level, 2), 1);  // one tile per step of 2.5 / 74 s
    RunFor(1.25);
    // Half the time covers about 37 of the 74 steps, and the first tile was there from the start,
    // hence 38 with some slack.
    EXPECT_NEAR(Tiles(level, 2), 38, 2);
    RunFor(1.24);
    EXPECT_EQ(level.GridCount(), 3);
    // 1.25 + 1.24 = 2.49 s is just short of the 2.5 s; this takes the clock to 2.51.
    RunFor(0.02);
    EXPECT_EQ(level.GridCount(), 4);  // floor 3 starts 2.5 s after floor 2
    RunFor(0.1);
    EXPECT_EQ(Tiles(level, 2), 74);
    RunFor(2.6);
    EXPECT_EQ(Tiles(level, 3), 74);

    // Floors hang FloorYGap apart below the level; tiles take their place from the hex alone.
    const auto& floor3 = level.GetGrid(3).GetTransform();
    EXPECT_EQ(floor3.GetGameObject().name, "Floor_3");
    // The level sits at 60 and the gap is 10, so floor 3 is at 60 - 3 * 10 = 30 and floor 1 at 50.
    EXPECT_NEAR(floor3.Position().y, 30.0f, 1e-4);
    const auto tile = level.GetGrid(1).Cells()[1].Get()->GetTransform().Position();
    EXPECT_NEAR(tile.x, 1.732f, 1e-4);  // hex (1, 0); the level's x offset is ignored
    EXPECT_NEAR(tile.y, 50.0f, 1e-4);
    EXPECT_THROW((void)level.GetGrid(4), std::out_of_range);
}

TEST_F(LevelBuildTest, TenTilesOverATenthOfASecondComeInBatchesOfThree) {
    Level& level = MakeLevel({1, 1, 1});
    level.GenerateTime = 0.1f;  // one floor after the first two: built over 0.1 s
    level.LevelConfig.FormConfigs[2] = Floor(10);
    level.Generate();
    // The first batch is placed by Generate itself, before any tick. Later entries are added on a
    // change only, so the list shows the batches and not the frames; the last one holds the single
    // tile left over from 3 * 3.
    std::vector<int> counts{Tiles(level, 2)};
    for (int frame = 0; frame < 24; ++frame) {
        engine->Tick(1.0f / 240.0f);
        if (Tiles(level, 2) != counts.back())
            counts.push_back(Tiles(level, 2));
    }
    EXPECT_EQ(counts, (std::vector<int>{3, 6, 9, 10}));
}

// With the level at 60, heights 50 and 40 are floors 1 and 2. Floor 0 is never drawn, and floors 3
// and 4 are not built yet. A level with a single floor has nothing to draw from and throws.
TEST_F(LevelBuildTest, RandomPositionsComeFromBuiltFloorsBelowTheStart) {
    Level& level = MakeLevel({7, 12, 50, 50, 50});
    level.Generate();
    for (int i = 0; i < 50; ++i) {
        const engine::Vec3 p = level.GetRandomPosition();
        EXPECT_TRUE(std::abs(p.y - 50.0f) < 1e-3 || std::abs(p.y - 40.0f) < 1e-3) << p.y;
    }
    Level& flat = MakeLevel({7});
    flat.Generate();
    EXPECT_THROW((void)flat.GetRandomPosition(), std::out_of_range);
}

// Three forms but two colours: the first two floors stand, and the failure on the third ends up in
// the log instead of being thrown out of Generate.
TEST_F(LevelBuildTest, MissingColourStopsTheBuildAtThatFloor) {
    Level& level = MakeLevel({3, 3, 3});
    level.LevelConfig.ColorConfigs.pop_back();
    level.Generate();
    EXPECT_EQ(level.GridCount(), 2);
    EXPECT_TRUE(logs.Contains("Routine"));
}

}  // namespace
}  // namespace hexfall::test
