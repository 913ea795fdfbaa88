/*
 * Runs the game twice on one data directory to show that stored progress comes back unchanged, and
 * then checks that an unreadable progress file stops the start. Start boots a game and runs 120
 * frames, enough for the first start's records to be written. The engine it returns must be
 * destroyed before the next start, as each start is meant to find only what the last one left on
 * disk.
 */
#include <filesystem>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game_app.hpp"
#include "core/managers/game_manager.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "tests/support/headless_options.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

class ProgressTest : public ::testing::Test {
  protected:
    // The caller owns the engine, and the game ends when the caller lets go of it.
    std::unique_ptr<engine::Engine> Start() {
        Options options = HeadlessOptions(data.Path());
        options.seed = 3;
        auto engine = BootGame(options);
        for (int frame = 0; frame < 120; ++frame)
            engine->Tick(kHeadlessFrameDelta);
        return engine;
    }
    static vinto::game::GameDynamicDataContainer& Container() {
        return *vinto::core::Managers::GameManager::instance()
                    ->GetManager<vinto::game::GameDynamicDataContainer>();
    }

    LogCapture logs;
    TempDir data;
};

TEST_F(ProgressTest, TheShippedGameKeepsItsPlayerAndFirstStartChestsAcrossRestarts) {
    std::string god;
    std::string chests;
    {
        // The inner scope ends the first game before the second one starts.
        auto engine = Start();
        god = engine->GetPrefs().GetString("god");
        chests = engine->GetPrefs().GetString("chests");
        // Asked while the engine is still alive, so the saving must have happened during the
        // frames and not on the way out.
        EXPECT_EQ(engine->GetPrefs().IsDirty(), false) << "flushed within the 120 frames";
    }
    const auto record = nlohmann::json::parse(god);
    EXPECT_EQ(record["_name"], "Player");
    EXPECT_NE(record["_registrationTime"], 0);
    EXPECT_FALSE(record["_items"].empty());
    EXPECT_FALSE(nlohmann::json::parse(chests)["_chests"].empty());

    auto engine = Start();
    // The stored texts are compared whole, so a new registration time, a changed item or an added
    // chest would all show up.
    EXPECT_EQ(engine->GetPrefs().GetString("god"), god);
    EXPECT_EQ(engine->GetPrefs().GetString("chests"), chests) << "no first-start chest twice";
    EXPECT_EQ(Container().God().Name(), "Player");
}

// A progress file that is there but cannot be read stops the start with the reason; the game
// must not go on as a first start and later save over the player's progress.
TEST_F(ProgressTest, AProgressFileThatCannotBeReadStopsTheStartWithItsReason) {
    (void)Start();
    const auto file = data.Path() / "prefs.json";
    // The rename throws when there is no such file, so it also proves that the first run wrote its
    // progress here.
    std::filesystem::rename(file, data.Path() / "kept.json");
    std::filesystem::create_directory(file);  // root reads any file; a directory it cannot
    // Counted after the directory has taken the file's place. Had the start moved it aside and
    // written a new file, the count would be one higher at the end.
    const auto before = std::distance(std::filesystem::directory_iterator(data.Path()),
                                      std::filesystem::directory_iterator());

    Options options;
    options.headless = true;
    // Five frames keep the run short should the start succeed against expectation.
    options.frames = 5;
    options.assetDir = AssetDir();
    options.dataDir = data.Path();
    testing::internal::CaptureStderr();
    // RunGame is used in place of BootGame because the exit code and the message on standard error
    // are what is tested.
    const int exitCode = RunGame(options);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 1);
    EXPECT_NE(err.find(file.string() + ": cannot read the progress file: it is a directory"),
              std::string::npos)
        << err;
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.Path()),
                            std::filesystem::directory_iterator()),
              before)
        << "nothing moved aside or written";
}

}  // namespace
}  // namespace hexfall::test
