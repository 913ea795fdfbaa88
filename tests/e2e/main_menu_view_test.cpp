/*
 * Restarts the scene six times in one run and checks each time that no opaque UI lies over the
 * player's character in the menu. SetUp boots the game, accepts the consent, and sets the UI size
 * and the attempt count, but leaves the restart to the test, whose first pass applies them.
 * WhatCoversThePlayer projects the character's position through the main camera and compares the
 * point with the UI's draw list. No picture is needed for this, so no window is opened.
 */
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "core/device/accessibility_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/ui/windows/gdpr_window.hpp"
#include "engine/core/object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/level/character.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "game/ui/main_menu_window.hpp"
#include "tests/support/headless_options.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

/// The shipped main menu at its seventh attempt (21 players, both booster cards shown), headless
/// on a 1280 × 720 screen: wherever the player's character starts on the platform, the menu
/// camera frames it clear of the nickname, Play and the booster cards, at every UI size.
class MainMenuViewTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        Options options = HeadlessOptions(data.Path());
        options.seed = 7;
        engine = BootGame(options);
        Run(0.5);
        registry = vinto::core::Managers::GameManager::instance();
        ui = registry->GetManager<vinto::core::UI::UiManager>();
        director = registry->GetManager<DefaultNamespace::SampleSceneManager>();
        // While the consent window is open it is pressed through. A press that returns false fails
        // the assertion and ends SetUp.
        while (ui->HasWindow<vinto::core::UI::Windows::GDPRWindow>())
            ASSERT_TRUE(engine->GetSubsystem<engine::ui::UiSystem>().PressWayOn()) << "consent";
        // The size comes from the test parameter and is set before the menu that the test examines
        // is opened.
        registry->GetManager<vinto::core::Managers::Accessibility::AccessibilityManager>()
            ->SetUiScale(GetParam());
        registry->GetManager<vinto::game::GameDynamicDataContainer>()->God().SetAttemptsCount(7);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kHeadlessFrameDelta)
            engine->Tick(kHeadlessFrameDelta);
    }
    /// The opaque UI rectangles over the character's centre, described; empty when none is.
    std::string WhatCoversThePlayer() {
        const engine::render::Camera* camera =
            engine->GetSubsystem<engine::render::Renderer>().MainCamera();
        // The character is used without a check, so callers must first make sure that there is
        // one.
        const engine::Vec3 centre =
            camera->WorldToScreenPoint(director->UserCharacter()->GetTransform().Position());
        const engine::Vec2 point(centre);
        std::ostringstream covers;
        auto& system = engine->GetSubsystem<engine::ui::UiSystem>();
        // A depth of zero or less means the character is behind the camera. The rectangles are
        // still examined afterwards, so a failure can name both reasons.
        if (centre.z <= 0.0f || !system.WindowArea().Contains(point))
            covers << "off screen at " << point.x << ", " << point.y;
        // The point must lie inside the quad and inside its clip, as nothing is drawn outside the
        // clip. An alpha of 0.5 or more counts as opaque: a dimming layer at 0.4 passes and a card
        // at 0.9 is reported.
        for (const auto& layer : system.DrawList().layers)
            for (const auto& quad : layer.quads)
                if (quad.color.a >= 0.5f && quad.rect.Contains(point) && quad.clip.Contains(point))
                    covers << " a rect at " << quad.rect.x << ", " << quad.rect.y << " sized "
                           << quad.rect.width << " × " << quad.rect.height << ";";
        return covers.str();
    }

    // Destruction runs from the last member up, so the engine ends while its data directory still
    // exists.
    LogCapture logs;
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
    vinto::core::Managers::GameManager* registry = nullptr;
    vinto::core::UI::UiManager* ui = nullptr;
    DefaultNamespace::SampleSceneManager* director = nullptr;
};

TEST_P(MainMenuViewTest, ThePlayersCharacterIsInViewOnEveryStartTile) {
    // The start tile can differ from one restart to the next, so several are sampled from the one
    // seeded run. The trace adds the number of the pass to a failure message.
    for (int reload = 0; reload < 6; ++reload) {
        SCOPED_TRACE(reload);
        // The old menu is closed first, so that the check below finds the menu opened by the
        // restart and not one left over from the pass before.
        ui->CloseWindow<vinto::game::Ui::MainMenuWindow>();
        director->RestartSceneForce();
        // Two simulated seconds give the new scene time to open its menu and place the camera.
        Run(2.0);
        ASSERT_TRUE(ui->HasWindow<vinto::game::Ui::MainMenuWindow>());
        ASSERT_NE(director->UserCharacter(), nullptr);
        // An expectation, not an assertion, so the remaining passes still run and show which of
        // them fail.
        EXPECT_EQ(WhatCoversThePlayer(), "");
    }
}

// The sizes cover one below the normal 100 and one well above it, where the cards take up more of
// the screen.
INSTANTIATE_TEST_SUITE_P(UiSizes, MainMenuViewTest, ::testing::Values(75, 100, 150),
                         [](const auto& info) { return "UiSize" + std::to_string(info.param); });

}  // namespace
}  // namespace hexfall::test
