/*
 * Plays whole matches in the booted game and checks what the director makes of them: set-up,
 * gathering of bots, countdown, falls, results and the next match. Most tests boot, write the
 * player's progress, and reload so that the set-up reads it; they then run the engine for a given
 * time or make characters fall by hand. The effects are read from the scene, the open windows, the
 * recorded places and the events heard by the publisher spy. Progress must be set before the
 * reload, since the number of bots, the area and the boosters follow from the attempts at set-up.
 * Pointers to characters belong to one scene and are fetched anew after it.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/utils/scene_object_utils.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/economy/rate_us_show_time_constants.hpp"
#include "game/level/bot_controller.hpp"
#include "game/level/grid.hpp"
#include "game/level/level.hpp"
#include "game/level/user_controller.hpp"
#include "game/ui/main_menu_window.hpp"
#include "game/ui/result_window.hpp"
#include "game/ui/start_window.hpp"
#include "game/ui/tutorial_window.hpp"
#include "game/ui/waiting_players_window.hpp"
#include "tests/game/match/match_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Level::BotController;
using vinto::game::Ui::ResultWindow;
using vinto::game::Ui::TutorialWindow;
using vinto::game::Ui::WaitingPlayersWindow;

// Takes a dotted path that begins at a root object, such as "GameMenu.Winner", and gives null when
// nothing is found there.
engine::Object* Find(const std::string& path) {
    engine::Transform* found =
        vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(path);
    return found ? &found->GetGameObject() : nullptr;
}

/// The view the camera director asked for: the one virtual camera at the top priority.
std::string WantedView(engine::Engine& engine) {
    // The first camera is taken whatever its priority, because priorities may lie far below the 0
    // that best starts with. Inactive cameras are included, and a tie keeps the one found first.
    std::string wanted;
    int best = 0;
    for (auto* camera : engine.FindObjectsOfType<engine::camera::VirtualCamera>(true))
        if (wanted.empty() || camera->Priority > best) {
            best = camera->Priority;
            wanted = camera->GetGameObject().name;
        }
    return wanted;
}

std::string CharactersCountText() {
    return Find("GameMenu.CharactersCount")->GetComponent<engine::ui::Text>()->GetText();
}

// The winner's dance is recognised by its side effect: the controller that steers the bot is
// switched off.
bool Dancing(vinto::game::Level::Character& bot) {
    return !bot.GetGameObject().GetComponent<BotController>()->Enabled();
}

// Adds nothing to the shared match fixture, but gives these tests a suite name of their own.
class SampleSceneManagerTest : public MatchTest {};

TEST_F(SampleSceneManagerTest, SetUpPlacesThePlayerFrozenOnTheStartFloorUnderTheMainMenu) {
    Boot();
    Character* user = director->UserCharacter();
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->GetGameObject().ActiveSelf());
    EXPECT_FALSE(user->Moveable);
    EXPECT_EQ(user->Name(), God().Name());
    const float floor0 = Find("LevelContainer")
                             ->GetComponent<vinto::game::Level::Level>()
                             ->GetGrid(0)
                             .GetTransform()
                             .Position()
                             .y;
    // Placed 0.125 above its tile, it has settled on the tile's top since.
    EXPECT_NEAR(user->GetTransform().Position().y, floor0 + 0.15f, 0.1f);
    EXPECT_TRUE(Open<vinto::game::Ui::MainMenuWindow>());
    EXPECT_FALSE(Find("GameMenu")->ActiveSelf()) << "the overlay waits for the match";
    EXPECT_FALSE(Find("BotCharacter")->ActiveSelf());
    EXPECT_EQ(Temp().PlacesCount, director->GetBotsCount() + 1);
    // The player alone has claimed a start tile; the bots claim theirs when they join.
    EXPECT_EQ(Temp().BusyPositions.size(), 1u);
}

TEST_F(SampleSceneManagerTest, TheShopTurnsThePlayersCarAroundAndBack) {
    Boot();
    engine::Transform& car = director->UserCharacter()->GetTransform();
    // A copy from before the turn. The dot product with it is the cosine of the angle turned: 1 is
    // unturned and -1 is half way round.
    const engine::Vec3 facing = car.Forward();
    director->ShowCar();
    // The turn must be under way at 0.25 s and complete by 0.55 s, so both checks fail if the car
    // snaps round at once.
    Run(0.25);
    EXPECT_GT(glm::dot(car.Forward(), facing), -0.99f) << "still turning";
    EXPECT_LT(glm::dot(car.Forward(), facing), 0.99f) << "turning";
    Run(0.3);
    EXPECT_NEAR(glm::dot(car.Forward(), facing), -1.0f, 1e-3f);
    director->UnShowCar();
    Run(0.55);
    EXPECT_NEAR(glm::dot(car.Forward(), facing), 1.0f, 1e-3f);

    EXPECT_FALSE(director->PunchBoosterActivated());
    // Activating a booster has to reach the character itself as well as the director's own flag.
    director->ActivatePunchBooster();
    EXPECT_TRUE(director->PunchBoosterActivated());
    EXPECT_TRUE(director->UserCharacter()->PunchBoost());
    EXPECT_FALSE(director->JumpBoosterActivated());
    director->ActivateJumpBooster();
    EXPECT_TRUE(director->UserCharacter()->JumpBoost());
}

TEST_F(SampleSceneManagerTest, TheFirstMatchFliesInUnderTheTutorialAndLaterOnesGatherAtOnce) {
    Boot();
    // No attempts yet is what makes this the first match, with the fly-in and the tutorial.
    ASSERT_EQ(God().AttemptsCount(), 0);
    director->StartMatch();
    EXPECT_TRUE(Find("GameMenu")->ActiveSelf());
    EXPECT_TRUE(Open<TutorialWindow>());
    EXPECT_EQ(WantedView(*engine), "StartVirtualCamera");
    Run(5.9);  // the fly-in's 4 s and the 2 s before the bots come
    EXPECT_TRUE(director->Bots().empty());
    EXPECT_EQ(WantedView(*engine), "GameVirtualCamera");
    EXPECT_TRUE(Open<TutorialWindow>());
    // This brings the time to 6.1 s, just past the 6 s that the fly-in and the pause take
    // together.
    Run(0.2);
    EXPECT_FALSE(Open<TutorialWindow>());
    EXPECT_TRUE(Open<WaitingPlayersWindow>());
    EXPECT_EQ(director->Bots().size(), 1u);

    // One finished attempt is enough to skip the tutorial and the fly-in. It has to be written
    // before the reload.
    God().SetAttemptsCount(1);
    Reload();
    director->StartMatch();
    EXPECT_FALSE(Open<TutorialWindow>());
    EXPECT_EQ(WantedView(*engine), "GameVirtualCamera");
    EXPECT_EQ(director->Bots().size(), 1u) << "the first bot joins at once";
    // The player and the first bot.
    EXPECT_EQ(CharactersCountText(), "2");
    // Attempts are reported as the counter plus one, so 0 and 1 become 1 and 2. The level stays at
    // 1 because no match was won, and the spy keeps its events across the reload.
    EXPECT_EQ(spy->Only({"level_start", "attempt_start"}),
              (std::vector<std::string>{"level_start level=1", "attempt_start attempt=1",
                                        "level_start level=1", "attempt_start attempt=2"}));
}

TEST_F(SampleSceneManagerTest, BotsJoinOneByOneThenTheCountdownFreesEveryone) {
    Boot();
    God().SetAttemptsCount(1);
    Reload();
    const double start = engine->GetTime().realtimeSinceStartup;
    director->StartMatch();
    const int bots = director->GetBotsCount();
    // Between 0.1 and 0.3 real seconds apart, the last one's wait included.
    ASSERT_TRUE(RunUntil([&] { return Open<vinto::game::Ui::StartWindow>(); }, 0.3 * bots + 0.1));
    // With 8 bots, for example, the gathering takes from 0.8 to 2.4 s. The limit above allows 0.1
    // s more, so that a late frame does not fail the test.
    EXPECT_GE(engine->GetTime().realtimeSinceStartup - start, 0.1 * bots);
    EXPECT_FALSE(Open<WaitingPlayersWindow>());
    EXPECT_EQ(static_cast<int>(director->Bots().size()), bots);
    EXPECT_EQ(CharactersCountText(), std::to_string(bots + 1));
    // The bots are all there but must stand still until the countdown ends, or those who joined
    // first would have a head start.
    for (Character* bot : director->Bots())
        EXPECT_FALSE(bot->Moveable);
    // The two waits enclose the end of the countdown: nobody moves at 3.4 s, and everybody does at
    // 3.6 s.
    Run(3.4);
    EXPECT_FALSE(director->UserCharacter()->Moveable);
    Run(0.2);
    EXPECT_TRUE(director->UserCharacter()->Moveable);
    for (Character* bot : director->Bots())
        EXPECT_TRUE(bot->Moveable);
}

TEST_F(SampleSceneManagerTest, BoostersLieOnBuiltLowerFloorsFromTheThirdAttempt) {
    Boot();
    // Just below the threshold, exactly on it, and well beyond it.
    for (const int attempts : {2, 3, 30}) {
        God().SetAttemptsCount(attempts);
        Reload();
        auto* level = Find("LevelContainer")->GetComponent<vinto::game::Level::Level>();
        for (const char* name : {"PunchBooster", "JumpBooster"}) {
            engine::Object* booster = Find(name);
            ASSERT_NE(booster, nullptr);
            EXPECT_EQ(booster->ActiveSelf(), attempts >= 3) << name << " at " << attempts;
            if (attempts < 3)
                continue;
            bool onTile = false;
            // Floor 0 is left out: a booster on the start floor must fail the test. Cells can be
            // empty where no tile was built, hence the null check.
            for (int floor = 1; floor < level->GridCount(); ++floor)
                for (const auto& cell : level->GetGrid(floor).Cells())
                    onTile =
                        onTile || (cell && glm::length(cell->GetTransform().Position() -
                                                       booster->GetTransform().Position()) < 1e-4f);
            EXPECT_TRUE(onTile) << name << " at " << attempts << " is not on a built tile";
        }
    }
}

TEST_F(SampleSceneManagerTest, TheAreaGivesTheWaterItsMaterialAndItsDecorOneCopy) {
    Boot();
    auto* catalogue = Registry().GetManager<vinto::game::GameStaticDataContainer>();
    // Borrows a booster prefab as the decor of area 1, because its copies can be counted by name
    // among the root objects.
    catalogue->AreaConfigs[1]->DecorTemplate =
        engine->GetResources().LoadTemplate("Prefabs/Boosters/JumpBooster");
    auto& assets = engine->GetSubsystem<engine::render::Renderer>().Assets();
    for (const int attempts : {0, 10, 40}) {  // areas 0, 1 and (wrapping) 0
        God().SetAttemptsCount(attempts);
        Reload();
        // An area lasts ten attempts and there are four in turn: 10 / 10 % 4 is 1, and 40 / 10 % 4
        // is 0 again.
        const auto& area = *catalogue->AreaConfigs[static_cast<std::size_t>(attempts / 10 % 4)];
        EXPECT_EQ(Find("Water")->GetComponent<engine::render::MeshRenderer>()->SharedMaterial(),
                  assets.LoadMaterial(area.WaterMaterial))
            << attempts;
        int jumpBoosters = 0;
        for (engine::Object* root : engine->RootObjects())
            jumpBoosters += root->name == "JumpBooster";
        // Back in area 0 the count must return to 1, which shows that the reload took the earlier
        // decor with it.
        EXPECT_EQ(jumpBoosters, attempts == 10 ? 2 : 1) << "the scene's own and the decor";
    }
}

TEST_F(SampleSceneManagerTest, StartPositionsAreDistinctAndTheSearchEndsOnASmallStartFloor) {
    Boot();
    God().SetAttemptsCount(5);  // 20 bots
    Reload();
    PlayUntilStart();
    // A set drops duplicates, so it has as many entries as the list only if no two characters
    // share a tile.
    std::set<std::string> distinct(Temp().BusyPositions.begin(), Temp().BusyPositions.end());
    EXPECT_EQ(Temp().BusyPositions.size(), 21u);
    EXPECT_EQ(distinct.size(), 21u);

    // A start floor of 7 tiles for 21 players: the others start on free tiles further down.
    auto* catalogue = Registry().GetManager<vinto::game::GameStaticDataContainer>();
    // Entry 20 serves the match with 20 bots. The catalogue must be changed before the reload,
    // which builds the floor from it.
    catalogue->StartFloorFormConfigs[20] = catalogue->StartFloorFormConfigs[0];
    Reload();
    PlayUntilStart();
    distinct = {Temp().BusyPositions.begin(), Temp().BusyPositions.end()};
    EXPECT_EQ(distinct.size(), 21u);
    // The shortage is logged, and the search for free tiles still comes to an end with 21
    // different positions.
    EXPECT_TRUE(logs.Contains("fewer tiles than players"));
}

TEST_F(SampleSceneManagerTest, TheLastBotFallingWhileThePlayerStandsIsAWin) {
    Boot();
    God().SetAttemptsCount(5);
    God().SetCurrentLevelIndex(2);
    // This marker stands in place of a time and means that the next win sets the real one.
    God().SetRateUsShowTime(
        vinto::game::Data::RateUsShowTimeConstants::WAIT_FOR_WIN_AND_UPDATE_TIME);
    // A copy, so that the counters can be compared after the match has changed them.
    const std::vector<int> counters = God().BotDifficultCount();
    Reload();
    PlayUntilStart();
    BotsFallUntil(1);
    EXPECT_FALSE(Open<ResultWindow>());
    const int coins = God().GetResourceAmount("Coins");
    // The last bot and the player are still on the floor.
    EXPECT_EQ(CharactersCountText(), "2");
    Fall(*director->Bots().front());

    // The places are listed in the order they were given: 20 for the first bot to fall, down to
    // the player's 0, which comes with the last bot's fall.
    const std::vector<std::string> places = Places();
    ASSERT_EQ(places.size(), 21u);
    EXPECT_EQ(places[0], "20 bot");
    EXPECT_EQ(places[19], "1 bot");
    EXPECT_EQ(places[20], "0 player");
    EXPECT_EQ(CharactersCountText(), "1");
    EXPECT_EQ(God().AttemptsCount(), 6);
    EXPECT_EQ(God().CurrentLevelIndex(), 3);
    EXPECT_NE(God().BotDifficultCount(), counters) << "harder bots next time";
    // The clock is in microseconds and the stored time in seconds. The win sets it one day, 86400
    // s, ahead; the tolerance of 1 absorbs a second boundary crossed in between.
    const auto now = static_cast<int>(engine->GetTime().utcNowMicros / 1'000'000);
    EXPECT_NEAR(God().RateUsShowTime(), now + 86400, 1);
    EXPECT_TRUE(Open<ResultWindow>());
    EXPECT_GE(God().GetResourceAmount("Coins"), coins + 100) << "the winner's chest";
    EXPECT_EQ(WantedView(*engine), "ObserverVirtualCamera");
    EXPECT_FALSE(director->UserCharacter()
                     ->GetGameObject()
                     .GetComponent<vinto::game::Level::UserController>()
                     ->Enabled());
    // The publisher hears the counters from before the match's increments.
    EXPECT_EQ(spy->Only({"level_", "attempt_"}),
              (std::vector<std::string>{"level_start level=3", "attempt_start attempt=6",
                                        "level_finish level=3 result=win",
                                        "attempt_finish attempt=6 result=win"}));

    // A fall after the win changes nothing.
    Fall(*director->UserCharacter());
    EXPECT_EQ(Temp().Places.size(), 21u);
    EXPECT_EQ(God().AttemptsCount(), 6);
}

TEST_F(SampleSceneManagerTest, ThePlayerFallingWithOneBotLeftIsALossAndTheBotWins) {
    Boot();
    God().SetAttemptsCount(1);  // 8 bots; no difficulty change yet
    const std::vector<int> counters = God().BotDifficultCount();
    Reload();
    PlayUntilStart();
    BotsFallUntil(1);
    // This bot stays on the floor to the end of the test, so the reference remains usable until it
    // falls.
    Character& last = *director->Bots().front();
    const int coins = God().GetResourceAmount("Coins");
    Fall(*director->UserCharacter());
    EXPECT_GT(God().GetResourceAmount("Coins"), coins) << "the chest of the second place";

    // One fall records two places: the player's 1 first, then the 0 of the bot left standing.
    EXPECT_EQ(Places().back(), "0 bot");
    EXPECT_EQ(Places()[Places().size() - 2], "1 player");
    EXPECT_EQ(Temp().Places.back().Name, last.Name());
    // Once fallen, the player's character is no longer handed out by the director.
    EXPECT_EQ(director->UserCharacter(), nullptr);
    EXPECT_EQ(CharactersCountText(), "1");
    EXPECT_TRUE(Dancing(last));
    EXPECT_EQ(God().AttemptsCount(), 2);
    // A loss counts as an attempt but does not advance the level, unlike a win.
    EXPECT_EQ(God().CurrentLevelIndex(), 0);
    EXPECT_EQ(God().BotDifficultCount(), counters);
    EXPECT_TRUE(Open<ResultWindow>());
    EXPECT_EQ(spy->Only({"level_finish", "attempt_finish"}),
              (std::vector<std::string>{"level_finish level=1 result=lose",
                                        "attempt_finish attempt=2 result=loose"}));

    // The winner falling later adds nothing.
    const std::size_t recorded = Temp().Places.size();
    Fall(last);
    EXPECT_EQ(Temp().Places.size(), recorded);
    EXPECT_EQ(God().AttemptsCount(), 2);
}

TEST_F(SampleSceneManagerTest, AfterALossTheBotsPlayOnUntilOneIsLeftAndTheCameraFollowsThem) {
    Boot();
    God().SetAttemptsCount(6);  // 20 bots: the loss lowers the difficulty counters
    // The middle counter starts at 4 so that a decrease can be seen.
    God().SetBotDifficultCount({-1, 4, 0});
    Reload();
    PlayUntilStart();
    BotsFallUntil(3);
    Fall(*director->UserCharacter());
    // Three bots are still standing, so places 0 to 2 remain open and the player gets 3.
    EXPECT_EQ(Places().back(), "3 player");
    EXPECT_LT(God().BotDifficultCount()[1], 4) << "easier bots next time";
    Run(1.1);  // the camera turns to the highest bot a second later
    auto* target = vinto::game::match::Cameras().CurrentCameraTarget.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target->GetComponent<Character>(), nullptr);

    Fall(*director->Bots().front());
    EXPECT_EQ(Places().back(), "2 bot");
    // The second of these falls leaves one bot, so places 1 and 0 are recorded together, 21 in all
    // with the player's.
    Fall(*director->Bots().front());
    EXPECT_EQ(Places()[Places().size() - 2], "1 bot");
    EXPECT_EQ(Places().back(), "0 bot");
    EXPECT_TRUE(Dancing(*director->Bots().front()));
    EXPECT_EQ(Temp().Places.size(), 21u);
}

TEST_F(SampleSceneManagerTest, APendingCameraTurnAfterAReloadOnlyMeetsTheNewScene) {
    Boot();
    God().SetAttemptsCount(1);
    Reload();
    PlayUntilStart();
    Fall(*director->UserCharacter());
    // Gives the camera the time to move from the fallen player to a bot; the next line needs that
    // bot as the target.
    Run(1.1);
    // The followed bot falls: the camera would turn a second later.
    Fall(*vinto::game::match::Cameras().CurrentCameraTarget->GetComponent<Character>());
    Reload();  // before the second is over
    // Runs past the moment when the turn was due. It must not reach for objects of the old scene
    // or pull the camera away from the new scene's player.
    Run(1.2);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(vinto::game::match::Cameras().CurrentCameraTarget.Get(),
              &director->UserCharacter()->GetGameObject());
}

TEST_F(SampleSceneManagerTest, WithoutThePlayerTheBotsPlayToOneWinnerAndTheRecordStaysAsItIs) {
    Boot(false);
    const int attempts = God().AttemptsCount();
    // One more bot fills the place that the player would have taken, so the match keeps its size.
    const int bots = director->GetBotsCount() + 1;
    EXPECT_FALSE(Find("UserCharacter")->ActiveSelf());
    EXPECT_FALSE(Open<vinto::game::Ui::MainMenuWindow>());
    EXPECT_EQ(director->UserCharacter(), nullptr);
    EXPECT_EQ(Temp().PlacesCount, bots);
    ASSERT_TRUE(RunUntil(
        [&] {
            // Waits for the last bot to join and for the countdown to free it, so that all are in
            // play before the falls begin.
            return static_cast<int>(director->Bots().size()) == bots &&
                   director->Bots().back()->Moveable;
        },
        10.0));

    for (Character* bot : director->Bots())
        EXPECT_FALSE(Dancing(*bot)) << "nobody has won while the bots join";
    auto* followed = vinto::game::match::Cameras().CurrentCameraTarget.Get();
    ASSERT_NE(followed, nullptr) << "the camera follows a bot from the start";
    EXPECT_NE(followed->GetComponent<Character>(), nullptr);
    std::vector<std::string> heard;
    director->OnPlaceRecorded.Subscribe(
        [&](Character& character, const vinto::game::Data::PlaceData& place) {
            // Joins name and place, so that one comparison checks both who was recorded and where.
            heard.push_back(character.Name() + "#" + std::to_string(place.Place));
        });
    BotsFallUntil(1);
    Character& winner = *director->Bots().front();
    // The winner is heard as well, although it never fell.
    ASSERT_EQ(static_cast<int>(heard.size()), bots);
    EXPECT_EQ(heard.back(), winner.Name() + "#0");
    EXPECT_EQ(Places().back(), "0 bot");
    EXPECT_TRUE(Dancing(winner));
    // Without the player nothing is written to the progress, no result window opens and the
    // publisher hears nothing.
    EXPECT_EQ(God().AttemptsCount(), attempts);
    EXPECT_FALSE(Open<ResultWindow>());
    EXPECT_TRUE(spy->Only({"level_", "attempt_", "video_ads"}).empty());

    // The next match is again the bots' own.
    director->RestartSceneForce();
    // The list of places is emptied by the next set-up, which makes it the sign that the restart
    // has gone through.
    ASSERT_TRUE(RunUntil([&] { return Temp().Places.empty(); }, 10.0));
    EXPECT_EQ(director->Bots().size(), 1u) << "the gathering began with the set-up";
    EXPECT_FALSE(Find("UserCharacter")->ActiveSelf());
}

}  // namespace
}  // namespace hexfall::test

namespace hexfall::test {
namespace {

TEST_F(SampleSceneManagerTest, AMatchCutShortByAReloadLeavesTheNextOneToItself) {
    Boot(false);
    // Stops in the middle of the gathering, while further bots of this match are still due.
    Run(0.2);  // a bot or two have joined
    Reload();
    ASSERT_TRUE(RunUntil([&] { return Open<vinto::game::Ui::StartWindow>(); }, 10.0));
    // More bots than this would mean that the old match's gathering went on into the new scene.
    EXPECT_EQ(static_cast<int>(director->Bots().size()), ExpectedBots());
    Run(3.0);  // the old match's countdown would have ended by now
    for (Character* bot : director->Bots())
        EXPECT_FALSE(bot->Moveable);
    // The new match's own countdown ends within these 3.6 s, so it was not lost with the old one.
    Run(0.6);
    for (Character* bot : director->Bots())
        EXPECT_TRUE(bot->Moveable);
}

TEST_F(SampleSceneManagerTest, ABotsOnlyMatchPlaysOutOnItsOwnToOneWinner) {
    Boot(false);
    // Read before the match starts to thin out, for comparison with the places recorded at the
    // end.
    const int players = Temp().PlacesCount;
    int winners = 0;
    director->OnPlaceRecorded.Subscribe([&](Character&, const vinto::game::Data::PlaceData& place) {
        // Counts the first places, so a second winner would show as 2.
        winners += place.Place == 0;
    });
    EXPECT_FALSE(Find("GameMenu.HorizontalJoystick")->ActiveInHierarchy())
        << "nobody steers in the arena";
    EXPECT_FALSE(Find("GameMenu.Winner")->ActiveInHierarchy());
    // Nobody is made to fall here: the bots must finish the match by themselves within the limit.
    // On a timeout the message tells how many were out.
    ASSERT_TRUE(RunUntil([&] { return winners > 0; }, 300.0)) << Temp().Places.size() << " out";
    EXPECT_EQ(winners, 1);
    EXPECT_EQ(static_cast<int>(Temp().Places.size()), players);
    ASSERT_EQ(director->Bots().size(), 1u);
    EXPECT_TRUE(Dancing(*director->Bots().front()));
    // No result window without the player: the arena names its winner.
    engine::Object* banner = Find("GameMenu.Winner");
    EXPECT_TRUE(banner->ActiveInHierarchy());
    // The banner must name the bot that is still on the floor, which ties the text to the match's
    // outcome.
    EXPECT_EQ(banner->GetComponentInChildren<engine::ui::Text>()->GetText(),
              "\xE2\x98\x85 " + director->Bots().front()->Name() + " wins! \xE2\x98\x85");
}

}  // namespace
}  // namespace hexfall::test
