/*
 * Boots the shipped game headless and checks consent, remote configuration and scene reloads
 * through what the game leaves behind: windows, the analytics file and the skin schedule. RunGame
 * builds an engine on the fixture's data directory and ticks it; the tests then reach managers
 * through GameManager's current instance. The directory outlives a single engine, so a second
 * RunGame in one test acts as a later start by the same player.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game_app.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/internet_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/ui/windows/gdpr_window.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/services/remote_config_service.hpp"
#include "engine/ui/button.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/economy/remote_config_manager.hpp"
#include "tests/support/headless_options.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using vinto::core::UI::Windows::GDPRWindow;

/// The shipped game, headless, for 600 frames on a fresh data directory.
class ServicesRunTest : public ::testing::Test {
  protected:
    void RunGame(const std::filesystem::path& remoteConfig = {}) {
        Options options = HeadlessOptions(data.Path());
        options.seed = 7;
        options.remoteConfigFile = remoteConfig;
        engine = BootGame(options);
        for (int frame = 0; frame < 600; ++frame)
            engine->Tick(kHeadlessFrameDelta);
    }
    // One `Ident:AttemptsCount` text per entry, in catalogue order, such as `Skin_Tiger:0`; an
    // entry without a skin gives `-` so it still counts towards the size.
    std::vector<std::string> Schedule() {
        std::vector<std::string> entries;
        const auto* catalogue = vinto::core::Managers::GameManager::instance()
                                    ->GetManager<vinto::game::GameStaticDataContainer>();
        for (const auto& e : catalogue->GameParams.CurrentSkinsFilterByAttemptsCount)
            entries.push_back((e.SkinResourceStaticData ? e.SkinResourceStaticData->Ident : "-") +
                              ":" + std::to_string(e.AttemptsCount));
        return entries;
    }

    // Destroyed in reverse order, so the engine goes first, while its directory and the log
    // capture still exist.
    LogCapture logs;
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(ServicesRunTest, AFirstStartSendsNothingUntilConsentAndTheRegistrationAfterIt) {
    RunGame();
    const auto file = data.Path() / "analytics.jsonl";
    EXPECT_TRUE(!std::filesystem::exists(file) || std::filesystem::file_size(file) == 0)
        << "nothing reaches analytics before consent";
    auto* ui =
        vinto::core::Managers::GameManager::instance()->GetManager<vinto::core::UI::UiManager>();
    ASSERT_TRUE(ui->HasWindow<GDPRWindow>()) << "the consent window waits on the first start";

    engine::Object* consent = &engine->FindObjectsOfType<GDPRWindow>().at(0)->GetGameObject();
    auto* accept = vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPath(
        &consent->GetTransform(), "AcceptButton");
    ASSERT_NE(accept, nullptr);
    accept->GetGameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
    for (int frame = 0; frame < 120; ++frame)
        engine->Tick(kHeadlessFrameDelta);
    EXPECT_FALSE(ui->HasWindow<GDPRWindow>());

    std::ifstream in(file);
    ASSERT_TRUE(in) << "analytics.jsonl in the data directory";
    int registrations = 0;
    // The file holds one JSON document per line; other events may be in it too, and counting shows
    // up a registration sent twice.
    for (std::string line; std::getline(in, line);) {
        const auto event = nlohmann::json::parse(line);
        if (event["name"] == "fb_mobile_complete_registration") {
            EXPECT_EQ(event["provider"], "facebook");
            ++registrations;
        }
    }
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(Schedule().size(), 7u) << "no server file: the shipped schedule stays";

    // BootGame in RunGame would otherwise build the second engine while the first still lives,
    // since the assignment destroys the old one last.
    engine.reset();
    RunGame();  // the next start on the same data
    EXPECT_FALSE(vinto::core::Managers::GameManager::instance()
                     ->GetManager<vinto::core::UI::UiManager>()
                     ->HasWindow<GDPRWindow>())
        << "consent is asked once";
}

TEST_F(ServicesRunTest, ARemoteConfigurationFileChangesTheSkinScheduleOfThatRun) {
    const auto file = data.Path() / "server.json";
    // The temporary stream closes at the semicolon, so the file is complete before the game
    // starts. The schedule is a JSON array held in a string, so it has to be parsed apart from the
    // object around it.
    std::ofstream(file)
        << nlohmann::
               json{{"SkinsFilterByAttemptsCount_android",
                     R"([{"Ident":"Skin_Tiger","Attempt":0},{"Ident":"Skin_Gold","Attempt":100}])"}}
                   .dump();
    RunGame(file);
    EXPECT_EQ(Schedule(), (std::vector<std::string>{"Skin_Tiger:0", "Skin_Gold:100"}));
}

TEST_F(ServicesRunTest, AReloadedSceneKeepsOneConfigurationManagerAndOneInternetWatcher) {
    RunGame();
    auto* remote = vinto::core::Managers::GameManager::instance()
                       ->GetManager<vinto::game::RemoteConfigManager>();
    engine->LoadSceneNow("SampleScene");
    engine->Tick(kHeadlessFrameDelta);
    // Comparing with the pointer taken before the reload shows both that one manager is left and
    // that it is the first one, not a replacement.
    EXPECT_EQ(engine->FindObjectsOfType<vinto::game::RemoteConfigManager>(),
              std::vector<vinto::game::RemoteConfigManager*>{remote});
    EXPECT_EQ(engine->FindObjectsOfType<vinto::core::Managers::InternetManager>().size(), 1u);
    EXPECT_FALSE(engine->GetSubsystem<engine::services::RemoteConfigService>().IsFetching())
        << "the copy asked for nothing";
}

}  // namespace
}  // namespace hexfall::test
