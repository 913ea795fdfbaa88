#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/vehicle_motor.hpp"
#include "game/level/bot_controller.hpp"
#include "tests/game/level/character_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Level::BotController;
using vinto::game::Level::BotDifficult;
using vinto::game::Level::Character;

/// Bots hovering at (x, 10, z) with their own gravity off, above single tiles whose tops are
/// at 9: too high for the motor to drive (so nothing but their steering changes) and low
/// enough for the character's ground ray.
class BotControllerTest : public CharacterFixture {
  protected:
    static constexpr float kTop = 9.0f;

    BotController& Bot(BotDifficult difficult, engine::Vec3 at = {0.0f, 10.0f, 0.0f},
                       bool moveable = true) {
        engine::Object& object = engine->Instantiate(
            *engine->GetResources().LoadTemplate("Prefabs/Characters/BotCharacter"));
        object.GetTransform().SetPosition(at);
        auto* bot = object.GetComponent<BotController>();
        bot->Difficult = difficult;
        object.GetComponent<Character>()->Moveable = moveable;
        object.GetComponent<engine::physics::Rigidbody>()->SetUseGravity(false);
        object.SetActive(true);
        return *bot;
    }
    /// A tile `distance` away horizontally, `degrees` to the right of +z.
    engine::Object& TileAt(float degrees, float distance) {
        const float a = glm::radians(degrees);
        return Tile({distance * std::sin(a), kTop, distance * std::cos(a)});
    }
    static engine::vehicle::VehicleMotor& Motor(BotController& bot) {
        return *bot.GetGameObject().GetComponent<engine::vehicle::VehicleMotor>();
    }
    /// Steps until the bot has a target, at most `limit` steps; false if it never got one.
    bool UntilTarget(BotController& bot, int limit = 30) {
        for (int i = 0; i < limit && !bot.TargetTile(); ++i)
            Steps(1);
        return bot.TargetTile() != nullptr;
    }
};

struct SteeringCase {
    const char* name;
    BotDifficult difficult;
    float degrees;  // where the only tile lies, right of the heading
    bool moveable;
    float steering;
    float motor;
};

void PrintTo(const SteeringCase& c, std::ostream* os) {
    *os << c.name;
}

class BotSteeringTest : public BotControllerTest,
                        public ::testing::WithParamInterface<SteeringCase> {};

TEST_P(BotSteeringTest, SteersTowardsItsTileAtFullLockBeyondTheMaximumAngle) {
    const SteeringCase& c = GetParam();
    TileAt(c.degrees, 3.0f);
    BotController& bot = Bot(c.difficult, {0.0f, 10.0f, 0.0f}, c.moveable);
    ASSERT_TRUE(UntilTarget(bot));
    EXPECT_NEAR(Motor(bot).SteeringInputUsed(), c.steering, 1e-4f);
    EXPECT_EQ(Motor(bot).MotorInputUsed(), c.motor);
    Steps(20);  // nothing moves, so the inputs hold
    EXPECT_NEAR(Motor(bot).SteeringInputUsed(), c.steering, 1e-4f);
}

// The template's motor turns its wheels at most 30 degrees.
INSTANTIATE_TEST_SUITE_P(
    Targets, BotSteeringTest,
    ::testing::Values(
        SteeringCase{"FortyLeft", BotDifficult::Normal, -40.0f, true, -1.0f, 1.0f},
        SteeringCase{"FifteenRight", BotDifficult::Normal, 15.0f, true, 0.5f, 1.0f},
        SteeringCase{"StraightAhead", BotDifficult::Normal, 0.0f, true, 0.0f, 1.0f},
        SteeringCase{"WaitingStillSteers", BotDifficult::Normal, -15.0f, false, -0.5f, 0.0f},
        SteeringCase{"HardBehindRight", BotDifficult::Hard, 135.0f, true, 1.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct DistanceCase {
    const char* name;
    float offset;  // of the bot from the tile's centre, along +x
    bool kept;
};

void PrintTo(const DistanceCase& c, std::ostream* os) {
    *os << c.name;
}

class BotReachTest : public BotControllerTest,
                     public ::testing::WithParamInterface<DistanceCase> {};

// A tile reached is dropped with zero steering in that step; until the next search the bot
// then heads for its fallback target, the origin of the level (here behind it, on its left).
TEST_P(BotReachTest, ATileWithinHalfAUnitCountsAsReached) {
    const DistanceCase& c = GetParam();
    const engine::Vec3 centre{5.0f, kTop, 5.0f};
    engine::Object& tile = Tile(centre);
    BotController& bot = Bot(BotDifficult::Normal, {centre.x + c.offset, 10.0f, centre.z});
    Steps(12);  // the first search is due 0.25 s after the start
    int straight = 0;
    for (int i = 0; i < 30; ++i) {  // several searches, each finding the same tile
        Steps(1);
        EXPECT_EQ(bot.TargetTile() != nullptr, c.kept) << "step " << i;
        const float steering = Motor(bot).SteeringInputUsed();
        straight += steering == 0.0f;
        EXPECT_TRUE(steering == -1.0f || (!c.kept && steering == 0.0f)) << "step " << i;
    }
    if (c.kept) {
        EXPECT_EQ(bot.TargetTile(), &tile);
        EXPECT_EQ(bot.NextTarget(), centre);
    } else {
        EXPECT_GE(straight, 2);  // one drop per search, every 0.25 s
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, BotReachTest,
                         ::testing::Values(DistanceCase{"ExactlyHalf", 0.5f, false},
                                           DistanceCase{"JustBeyondHalf", 0.51f, true},
                                           DistanceCase{"NearTheCentre", 0.2f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ThrottleCase {
    const char* name;
    float timeScale;
    int fewestFrames, mostFrames;  // between two searches
};

class BotSearchThrottleTest : public BotControllerTest,
                              public ::testing::WithParamInterface<ThrottleCase> {};

// A bot right over its tile's centre reaches it in the step it finds it and drops it with zero
// steering; in the other steps it heads for the fallback target at full lock. Each drop to
// zero is therefore one search: they come every 0.25 s of real time (13 frames of 0.02 s),
// whatever the time scale (at half speed a fixed step comes every other frame).
TEST_P(BotSearchThrottleTest, SearchesOncePerQuarterSecondOfRealTime) {
    const ThrottleCase& c = GetParam();
    Tile({5.0f, kTop, 5.0f});
    BotController& bot = Bot(BotDifficult::Normal, {5.2f, 10.0f, 5.0f});
    engine->GetTime().timeScale = c.timeScale;
    std::vector<int> searches;
    float previous = -1.0f;
    for (int frame = 0; frame < 100; ++frame) {
        engine->Tick(kStep);
        const float steering = Motor(bot).SteeringInputUsed();
        if (steering == 0.0f && previous != 0.0f)
            searches.push_back(frame);
        previous = steering;
    }
    ASSERT_GE(searches.size(), 5u);
    for (std::size_t i = 1; i < searches.size(); ++i) {
        EXPECT_GE(searches[i] - searches[i - 1], c.fewestFrames) << "search " << i;
        EXPECT_LE(searches[i] - searches[i - 1], c.mostFrames) << "search " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(TimeScales, BotSearchThrottleTest,
                         ::testing::Values(ThrottleCase{"FullSpeed", 1.0f, 13, 13},
                                           ThrottleCase{"HalfSpeed", 0.5f, 13, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AirCase {
    const char* name;
    BotDifficult difficult;
    bool keepsInputs;
};

void PrintTo(const AirCase& c, std::ostream* os) {
    *os << c.name;
}

class BotAirborneTest : public BotControllerTest, public ::testing::WithParamInterface<AirCase> {};

TEST_P(BotAirborneTest, OnlyEasyBotsLetGoWhileInTheAir) {
    const AirCase& c = GetParam();
    TileAt(90.0f, 3.0f);
    BotController& bot = Bot(c.difficult, {0.0f, 12.0f, 0.0f});  // too high to be grounded
    Steps(20);
    // An Easy bot that never touched ground still holds the nothing it started with.
    EXPECT_EQ(Motor(bot).SteeringInputUsed(), c.keepsInputs ? 0.0f : 1.0f);
    EXPECT_EQ(Motor(bot).MotorInputUsed(), c.keepsInputs ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, BotAirborneTest,
                         ::testing::Values(AirCase{"Easy", BotDifficult::Easy, true},
                                           AirCase{"Normal", BotDifficult::Normal, false},
                                           AirCase{"Hard", BotDifficult::Hard, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RangeCase {
    const char* name;
    BotDifficult difficult;
    float distance;
    bool found;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class BotRangeTest : public BotControllerTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(BotRangeTest, SearchesWithinItsSeekRadius) {
    const RangeCase& c = GetParam();
    engine::Object& far = TileAt(90.0f, c.distance);
    // An Easy bot searches only on the ground: it stands over a tile it reaches at once.
    if (c.difficult == BotDifficult::Easy)
        Tile({0.0f, kTop, 0.0f});
    BotController& bot = Bot(c.difficult);
    bool found = false;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        found = found || bot.TargetTile() == &far;
    }
    EXPECT_EQ(found, c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Radii, BotRangeTest,
    ::testing::Values(RangeCase{"EasyTwelve", BotDifficult::Easy, 12.0f, true},
                      RangeCase{"EasySixteen", BotDifficult::Easy, 16.0f, false},
                      RangeCase{"NormalTwenty", BotDifficult::Normal, 20.0f, false},
                      RangeCase{"HardTwenty", BotDifficult::Hard, 20.0f, true},
                      RangeCase{"HardForty", BotDifficult::Hard, 40.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BotControllerTest, NormalBotsTakeTheNearestTilesEasyOnesAnyInRange) {
    // The near tile is under the bot's edge, so Easy bots stand on ground and search too.
    engine::Object& near = TileAt(-60.0f, 0.8f);
    engine::Object& far = TileAt(60.0f, 10.0f);
    auto picks = [&](BotDifficult difficult) {
        std::set<engine::Object*> chosen;
        for (int i = 0; i < 12; ++i) {
            BotController& bot = Bot(difficult);
            EXPECT_TRUE(UntilTarget(bot));
            chosen.insert(bot.TargetTile());
            engine->DestroyImmediate(bot.GetGameObject());
        }
        return chosen;
    };
    EXPECT_EQ(picks(BotDifficult::Normal), std::set<engine::Object*>{&near});
    EXPECT_EQ(picks(BotDifficult::Easy), (std::set<engine::Object*>{&near, &far}));
}

TEST_F(BotControllerTest, KeepsHeadingForARemovedTileWhenNothingElseIsFound) {
    engine::Object& tile = TileAt(-45.0f, 4.0f);
    const engine::Vec3 where = tile.GetTransform().Position();
    BotController& bot = Bot(BotDifficult::Normal);
    ASSERT_TRUE(UntilTarget(bot));
    engine->DestroyImmediate(tile);
    Steps(40);
    EXPECT_EQ(bot.TargetTile(), nullptr);
    EXPECT_EQ(bot.NextTarget(), where);
    EXPECT_EQ(Motor(bot).SteeringInputUsed(), -1.0f);
}

TEST_F(BotControllerTest, DisablingCutsTheThrottle) {
    TileAt(0.0f, 3.0f);
    BotController& bot = Bot(BotDifficult::Normal);
    ASSERT_TRUE(UntilTarget(bot));
    EXPECT_EQ(Motor(bot).MotorInputUsed(), 1.0f);
    bot.SetEnabled(false);
    Steps(1);
    EXPECT_EQ(Motor(bot).MotorInputUsed(), 0.0f);
    Steps(5);
    EXPECT_EQ(Motor(bot).MotorInputUsed(), 0.0f);
}

}  // namespace
}  // namespace hexfall::test
