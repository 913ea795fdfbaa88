/*
 * Presses the result window's share button and checks what the player gets: a warning text, and
 * with a window also a GIF and its folder. Boot starts the game, Frames advances it, and
 * ShareFromTheResultWindow opens the window, clicks and waits for the block window to go. Boot has
 * to come first, since it fills the pointers the other helpers use. The windowed test needs a
 * display; the headless one covers the failure path.
 */
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "core/device/gif_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/ui/windows/base_info_window.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/open_url.hpp"
#include "engine/gif/gif_recorder.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/button.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "game/ui/result_window.hpp"
#include "tests/support/gif_decode.hpp"
#include "tests/support/headless_options.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using vinto::core::UI::Windows::BlockWindow;
using vinto::core::UI::Windows::WarningWindow;

/// The shipped game at the end of a match: the result window's "Share GIF" button.
class ShareGifTest : public ::testing::Test {
  protected:
    void Boot(bool withWindow) {
        Options options = HeadlessOptions(data.Path());
        options.seed = 5;
        engine = BootGame(options);
        if (withWindow) {
            engine::render::WindowSettings settings;
            settings.width = 640;
            settings.height = 360;
            settings.hidden = true;
            settings.vsync = false;
            window =
                &engine->AddSubsystem(std::make_unique<engine::render::Window>(*engine, settings));
        }
        // Takes the place of the real launcher: addresses are kept in `opened` and no file browser
        // starts; returning true reports success.
        engine->GetApplication().urlLauncher = [this](const std::string& address) {
            opened.push_back(address);
            return true;
        };
        registry = vinto::core::Managers::GameManager::instance();
        ui = registry->GetManager<vinto::core::UI::UiManager>();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine->Tick(kHeadlessFrameDelta);
            if (window)
                window->Present();
        }
    }

    /// Opens the result window of a lost match and presses its "Share GIF" button.
    void ShareFromTheResultWindow() {
        // The places are entered by hand, so no match has to be played to its end; Bot goes in
        // first, then Me.
        auto& temp = registry->GetManager<vinto::game::GameDynamicDataContainer>()->Temp;
        temp.PlacesCount = 2;
        for (bool god : {false, true})
            temp.AddPlace({0, god, god ? "Me" : "Bot"});
        engine::Object* result = ui->OpenWindow<vinto::game::Ui::ResultWindow>(-1);
        // A failed ASSERT here leaves this helper only; the calling test carries on with its own
        // checks.
        ASSERT_NE(result, nullptr);
        Frames(2);
        engine::Transform* button = vinto::core::Utils::SceneObjectUtils::FindDescendentTransform(
            &result->GetTransform(), "ShareGifButton");
        ASSERT_NE(button, nullptr);
        button->GetGameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
        EXPECT_TRUE(ui->HasWindow<BlockWindow>());
        // Each round gives one game frame and at least 1 ms of real time, so work off the game
        // thread can finish too. It gives up after 3000 rounds, and the caller checks that the
        // block window has gone.
        for (int i = 0; i < 3000 && ui->HasWindow<BlockWindow>(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Frames(1);
    }

    const engine::gif::FrameRing& GifBuffer() {
        return engine->FindObjectOfType<vinto::core::Managers::GifManager>()->Recorder()->Buffer();
    }

    // Text of the first warning window found, or a placeholder, so a missing window shows up as a
    // readable mismatch.
    std::string WarningText() {
        for (auto* w : ui->Windows())
            if (auto* warning = w->GetComponent<WarningWindow>())
                return warning->DescriptionText();
        return "(no warning window)";
    }

    LogCapture logs;
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
    // Owned by the engine; stays null in a headless run, where Frames then presents nothing.
    engine::render::Window* window = nullptr;
    vinto::core::Managers::GameManager* registry = nullptr;
    vinto::core::UI::UiManager* ui = nullptr;
    std::vector<std::string> opened;
};

TEST_F(ShareGifTest, AWindowedGameSharesTheLastFiveSecondsAsALoopingGif) {
    if (!engine::render::Window::DisplayAvailable())
        GTEST_SKIP() << "no display (run under xvfb-run to draw)";
    Boot(true);
    Frames(60);
    EXPECT_EQ(GifBuffer().Count(), 0) << "the menu is not recorded";
    registry->GetManager<DefaultNamespace::SampleSceneManager>()->StartMatch();
    Frames(8 * 60);  // 8 s of the match on the virtual clock
    ShareFromTheResultWindow();
    EXPECT_FALSE(ui->HasWindow<BlockWindow>());
    auto* gif = engine->FindObjectOfType<vinto::core::Managers::GifManager>();
    ASSERT_NE(gif, nullptr);
    ASSERT_TRUE(gif->LastSavedGifName()) << WarningText();
    const std::string file = *gif->LastSavedGifName();
    EXPECT_EQ(WarningText(), "GIF saved to " + file);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), engine::FolderUrl(data.Path() / "gifs"));

    const DecodedGif decoded = DecodeGif(file);
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.width, 400);
    EXPECT_EQ(decoded.height, 400);
    // Five seconds at 12 frames a second are 60 frames; 55 leaves room for a few missing. GIF
    // delays are in hundredths of a second, and 100 / 12 is 8.33, so a mix of 8 and 9 keeps the
    // pace.
    EXPECT_GE(decoded.delays.size(), 55u);
    EXPECT_LE(decoded.delays.size(), 60u);
    // In a GIF, a loop count of 0 means to repeat without end.
    EXPECT_EQ(decoded.loopCount, 0);
    for (int delay : decoded.delays)
        EXPECT_TRUE(delay == 8 || delay == 9) << delay;
}

TEST_F(ShareGifTest, AHeadlessGameSaysThatNothingWasRecorded) {
    Boot(false);
    Frames(60);
    ShareFromTheResultWindow();
    EXPECT_FALSE(ui->HasWindow<BlockWindow>());
    EXPECT_NE(WarningText().find("Could not save the GIF"), std::string::npos) << WarningText();
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace hexfall::test
