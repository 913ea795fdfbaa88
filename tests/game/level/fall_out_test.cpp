// A character that no floor can catch any more is counted out a second after it left the last
// floor, not when it finally reaches the water far below.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/character.hpp"
#include "game/level/grid.hpp"
#include "game/level/level.hpp"
#include "tests/game/level/character_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Level::Character;
using vinto::game::Level::Level;

class FallOutTest : public CharacterFixture {
  protected:
    static constexpr float kTop = 80.0f;  // the start floor, as in the scene

    /// The designer's first level for 21 players, built completely.
    Level& Arena() {
        engine::Object& object = engine->CreateObject("LevelContainer");
        object.GetTransform().SetPosition({0.0f, kTop, 0.0f});
        auto* level = object.AddComponent<Level>();
        level->HexTemplate = engine->GetResources().LoadTemplate("Prefabs/Cell");
        level->LevelConfig = catalogue->GetLevelConfig(0, 21);
        level->Generate();
        Steps(static_cast<int>((level->GenerateTime + 1.0f) / kStep));
        EXPECT_EQ(level->GridCount(), static_cast<int>(level->LevelConfig.FormConfigs.size()));
        return *level;
    }

    /// The tile of `floor` farthest from the level's axis.
    static engine::Vec3 OuterTile(const Level& level, int floor) {
        engine::Vec3 outer{0.0f};
        for (const auto& cell : level.GetGrid(floor).Cells())
            if (const engine::Object* tile = cell.Get()) {
                const engine::Vec3 p = tile->GetTransform().Position();
                if (std::hypot(p.x, p.z) > std::hypot(outer.x, outer.z))
                    outer = p;
            }
        return outer;
    }

    /// Game seconds from now until `character` is counted out, or -1 if it is not within
    /// `limit` seconds.
    double TimeToOut(Character& character, double limit) {
        bool out = false;
        character.OnDead.Subscribe([&out](Character&) { out = true; });
        for (int step = 1; step <= static_cast<int>(limit / kStep); ++step) {
            Steps(1);
            if (out)
                return step * kStep;
        }
        return -1.0;
    }
};

TEST_F(FallOutTest, NothingBelowCountsOutASecondAfterTheFloorWasLeftNotAtTheWater) {
    Level& level = Arena();
    const int lowest = level.GridCount() - 1;
    const float lowestTop = level.GetGrid(lowest).GetTransform().Position().y;
    const engine::Vec3 outer = OuterTile(level, 0);
    const engine::Vec3 outward = glm::normalize(engine::Vec3(outer.x, 0.0f, outer.z));
    struct Case {
        const char* name;
        engine::Vec3 at;
        double out;  // game seconds; -1: still in play after 3 s
    };
    const std::vector<Case> cases = {
        // 85 m above the water: it would fall for four seconds.
        {"FarBesideEveryFloor", {60.0f, kTop + 5.0f, 0.0f}, Character::FALL_OUT_DELAY},
        // Under the lowest floor nothing is left to land on.
        {"UnderTheLowestFloor", {0.0f, lowestTop - 2.0f, 0.0f}, Character::FALL_OUT_DELAY},
        {"OverTheStartFloor", {0.0f, kTop + 3.0f, 0.0f}, -1.0},
        // Hanging over the start floor's rim it still lands on the outer tile.
        {"OverTheRim", outer + outward * 1.2f + engine::Vec3(0.0f, 1.0f, 0.0f), -1.0},
    };
    for (const Case& c : cases) {
        Character& character = Spawn("BotCharacter", c.at);
        const engine::Ref<engine::Object> handle(&character.GetGameObject());
        const double out = TimeToOut(character, 3.0);
        if (c.out < 0.0)
            EXPECT_LT(out, 0.0) << c.name;
        else
            EXPECT_NEAR(out, c.out, kStep + 1e-6) << c.name;
        if (engine::Object* object = handle.Get())
            engine->DestroyImmediate(*object);
    }
}

TEST_F(FallOutTest, DrivingOffTheOuterEdgeIsOutWellWithinOneAndAHalfSecondsOfLeavingIt) {
    Level& level = Arena();
    // The lowest floor's tile farthest along +z, the way a character faces when spawned:
    // beyond it there is nothing, and the water lies a floor gap further down.
    const int lowest = level.GridCount() - 1;
    engine::Vec3 edge{0.0f, 0.0f, -1e9f};
    for (const auto& cell : level.GetGrid(lowest).Cells())
        if (const engine::Object* tile = cell.Get())
            if (tile->GetTransform().Position().z > edge.z)
                edge = tile->GetTransform().Position();
    level.StopDestroy();
    Character& user = Spawn("UserCharacter", edge + engine::Vec3(0.0f, kRadius + 0.1f, 0.0f));
    Steps(5);
    user.Moveable = true;  // no input: full throttle straight ahead, over the edge
    bool out = false;
    user.OnDead.Subscribe([&out](Character&) { out = true; });
    double left = -1.0;
    double t = 0.0;
    for (int step = 0; step < 300 && !out; ++step, t += kStep) {
        Steps(1);
        if (!out && left < 0.0 && !user.IsGrounded())
            left = t;
    }
    ASSERT_TRUE(out);
    ASSERT_GE(left, 0.0);
    EXPECT_LE(t - left, 1.5) << "left the floor at " << left << " s, out at " << t << " s";
    EXPECT_GE(t - left, Character::FALL_OUT_DELAY - 2 * kStep);
}

TEST_F(FallOutTest, ThePlayerAndABotOverTheEdgeGoInTheOrderTheyLeft) {
    Arena();
    // The bot leaves the floor a fifth of a second before the player; the player is higher up
    // and would reach the water later still. Both are counted out on the same rule.
    Character& bot = Spawn("BotCharacter", {60.0f, kTop, 0.0f});
    Steps(10);
    Character& user = Spawn("UserCharacter", {-60.0f, kTop + 2.0f, 0.0f});
    std::vector<std::string> order;
    bot.OnDead.Subscribe([&order](Character&) { order.push_back("bot"); });
    user.OnDead.Subscribe([&order](Character&) { order.push_back("player"); });
    Steps(static_cast<int>(1.1 / kStep));
    EXPECT_EQ(order, (std::vector<std::string>{"bot", "player"}));
}

TEST_F(FallOutTest, AFloorCatchesWhatItsTilesCanStillReach) {
    Level& level = Arena();
    const int lowest = level.GridCount() - 1;
    const engine::Vec3 outer = OuterTile(level, lowest);
    const engine::Vec3 outward = glm::normalize(engine::Vec3(outer.x, 0.0f, outer.z));
    const engine::Vec3 up{0.0f, 1.0f, 0.0f};
    struct Case {
        const char* name;
        engine::Vec3 at;
        float reach;
        bool catches;
    };
    const std::vector<Case> cases = {
        {"OverTheOuterTile", outer + up, 1.4f, true},
        {"JustBesideIt", outer + outward * 1.2f + up * 0.5f, 1.4f, true},
        {"OutOfReach", outer + outward * 3.0f + up * 0.5f, 1.4f, false},
        {"ReachedByItsGlide", outer + outward * 3.0f + up * 0.5f, 3.5f, true},
        {"SunkPastItsTop", outer + outward * 1.2f - up * 0.5f, 1.4f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(level.MayCatch(c.at, c.reach, 0.3f), c.catches) << c.name;
}

TEST_F(FallOutTest, WhileFloorsAreStillBuiltAnythingMayBeCaught) {
    engine::Object& object = engine->CreateObject("LevelContainer");
    object.GetTransform().SetPosition({0.0f, kTop, 0.0f});
    auto* level = object.AddComponent<Level>();
    level->HexTemplate = engine->GetResources().LoadTemplate("Prefabs/Cell");
    level->LevelConfig = catalogue->GetLevelConfig(0, 21);
    level->Generate();
    ASSERT_LT(level->GridCount(), static_cast<int>(level->LevelConfig.FormConfigs.size()));
    EXPECT_TRUE(level->MayCatch({500.0f, 1.0f, 0.0f}, 1.4f, 0.3f));
}

}  // namespace
}  // namespace hexfall::test
