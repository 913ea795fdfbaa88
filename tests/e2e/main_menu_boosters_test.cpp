/*
 * Takes a booster from the main menu by way of a rewarded video, then closes and reopens the menu
 * to see that the offer does not return. SetUp boots the game, sets the attempt count and restarts
 * the scene, after which the menu is open with its boosters. The test clicks the button through
 * its event, runs frames past the end of the video, and compares the director's state with what
 * the menu shows. Time is simulated throughout, so waiting means running frames.
 */
#include <memory>

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/object.hpp"
#include "engine/services/ad_network.hpp"
#include "engine/ui/button.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "game/ui/main_menu_window.hpp"
#include "tests/support/headless_options.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Ui::MainMenuWindow;

/// The shipped game at its third attempt (both boosters on offer), headless.
class MainMenuBoostersTest : public ::testing::Test {
  protected:
    // The first half second of frames comes before the managers are looked up. The attempt count
    // is set before the restart, so the new scene and its menu start from the third attempt.
    void SetUp() override {
        Options options = HeadlessOptions(data.Path());
        options.seed = 11;
        engine = BootGame(options);
        Run(0.5);
        registry = vinto::core::Managers::GameManager::instance();
        ui = registry->GetManager<vinto::core::UI::UiManager>();
        director = registry->GetManager<DefaultNamespace::SampleSceneManager>();
        registry->GetManager<vinto::game::GameDynamicDataContainer>()->God().SetAttemptsCount(3);
        ui->CloseWindow<MainMenuWindow>();  // the first start's menu, as Continue would
        director->RestartSceneForce();
        Run(3.0);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kHeadlessFrameDelta)
            engine->Tick(kHeadlessFrameDelta);
    }
    engine::Object* Menu() {
        // The menu is found by its component among the open windows; the result is null when none
        // of them has it.
        for (engine::Object* window : ui->Windows())
            if (window->GetComponent<MainMenuWindow>())
                return window;
        return nullptr;
    }
    static bool Shown(engine::Object& menu, const char* path) {
        // A path that is not found counts as not shown, the same as an inactive object. Only the
        // object's own flag is read, so an inactive parent goes unnoticed.
        engine::Transform* found =
            vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPath(
                &menu.GetTransform(), path);
        return found && found->GetGameObject().ActiveSelf();
    }

    // The engine is declared after these two and so is destroyed before them.
    LogCapture logs;
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
    vinto::core::Managers::GameManager* registry = nullptr;
    vinto::core::UI::UiManager* ui = nullptr;
    DefaultNamespace::SampleSceneManager* director = nullptr;
};

TEST_F(MainMenuBoostersTest, ABoughtBoostKeepsItsButtonHiddenWhenTheMenuOpensAgain) {
    // The boost belongs to the player's character, so without one there is nothing to check.
    if (!director->UserCharacter())
        GTEST_SKIP() << "this build's match director places no player character";
    engine::Object* menu = Menu();
    ASSERT_NE(menu, nullptr) << "the director opened the main menu";
    // This also proves that the path exists. Without it, the later checks that the button is
    // hidden would pass on a misspelt name.
    ASSERT_TRUE(Shown(*menu, "PunchBoosterButton"));
    // The click handlers are invoked directly, so the test does not depend on where the button
    // lies on the screen.
    vinto::core::Utils::SceneObjectUtils::FindDescendentTransform(&menu->GetTransform(),
                                                                  "PunchBoosterButton")
        ->GetGameObject()
        .GetComponent<engine::ui::Button>()
        ->onClick.Invoke();
    // Headless videos close themselves a second after they may be closed.
    Run(engine->GetSubsystem<engine::services::AdNetwork>().GetSettings().rewardedLength + 2.0);
    // The reward reaches the director, and the menu that is still open takes its button away at
    // once.
    EXPECT_TRUE(director->PunchBoosterActivated());
    EXPECT_FALSE(Shown(*menu, "PunchBoosterButton"));

    ui->CloseWindow<MainMenuWindow>();
    Run(0.3);
    // The menu was closed in between, so the hidden button must follow from the boost that is
    // still held and not from what the first window remembered.
    engine::Object* again = ui->OpenWindow<MainMenuWindow>(0);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(Shown(*again, "PunchBoosterButton")) << "the character still has the boost";
    // The other booster was not taken and must still be on offer, so hiding both would fail here.
    EXPECT_TRUE(Shown(*again, "JumpBoosterButton"));
}

}  // namespace
}  // namespace hexfall::test
