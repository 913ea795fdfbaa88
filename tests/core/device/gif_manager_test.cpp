/*
 * Follows a replay export from recorded frames to the saved file, and checks the wait window, the
 * message, the analytics events and the opened folder on the way. A test boots the manager, feeds
 * frames to its recorder, calls SaveAndShareGif() and runs frames until the wait window closes.
 * Encoding happens on another thread, so the tests alternate frames with short sleeps. Besides the
 * good path they cover a folder that cannot be opened, an empty recording, a timeout and a folder
 * that cannot be created.
 */
#include "core/device/gif_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/ui/windows/base_info_window.hpp"
#include "engine/core/open_url.hpp"
#include "engine/gif/gif_recorder.hpp"
#include "engine/services/analytics_log.hpp"
#include "tests/support/services_registry.hpp"
#include "tests/support/static_data_documents.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Data::Dynamic::DynamicDataContainer;
using vinto::core::Data::Static::StaticDataContainer;
using vinto::core::Managers::GifManager;
using vinto::core::UI::Windows::BlockWindow;
using vinto::core::UI::Windows::WarningWindow;

/// The framework's registry with a scene object carrying the manager. Headless runs draw
/// nothing, so Feed() plays the renderer for the recorder.
class GifManagerTest : public ServicesRegistry<StaticDataContainer, DynamicDataContainer> {
  protected:
    // The catalogue has to be in place before Boot(), and the size and subscriptions before the
    // first frame, in which the recorder is attached. The launcher is replaced so that addresses
    // are collected instead of opened.
    void BootWithManager() {
        document = MinimalCatalogue();
        Boot();
        engine->GetApplication().urlLauncher = [this](const std::string& address) {
            opened.push_back(address);
            return true;
        };
        gif = engine->CreateObject("GifManager").AddComponent<GifManager>();
        gif->GifWidth = 40;
        gif->GifHeight = 40;
        gif->OnGifSavedAndShared.Subscribe([this] { ++shared; });
        gif->OnGifShareFailed.Subscribe([this](const std::string&) { ++failed; });
        Frames(1);  // its first frame: the recorder is attached and recording
    }

    // Delivers the same grey 40 x 40 picture again and again, four bytes a pixel, matching the
    // size set at boot. The recorder must exist, so BootWithManager() comes first.
    void Feed(int frames) {
        std::vector<std::uint8_t> pixels(40 * 40 * 4, 128);
        for (int i = 0; i < frames; ++i)
            gif->Recorder()->Deliver(pixels.data(), 40, 40);
    }

    /// Runs frames until the wait window has closed (the encoder works on its own thread).
    void AwaitWaitWindowClosed() {
        // Gives up after 3000 rounds without reporting it, so a caller has to check the outcome
        // itself.
        for (int i = 0; i < 3000 && ui->HasWindow<BlockWindow>(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Frames(1);
    }

    // Returns the text of the first warning window found. The fallback makes a failed comparison
    // say that no window was open.
    std::string WarningText() {
        for (auto* window : ui->Windows())
            if (auto* warning = window->GetComponent<WarningWindow>())
                return warning->DescriptionText();
        return "(no warning window)";
    }

    // Counts the deliveries of one provider, so an event that is also sent elsewhere is not
    // counted twice.
    int Sent(const std::string& name) {
        const auto& deliveries =
            engine->GetSubsystem<engine::services::AnalyticsLog>().Deliveries();
        return static_cast<int>(std::count_if(deliveries.begin(), deliveries.end(), [&](auto& d) {
            return d.provider == "appmetrica" && d.name == name;
        }));
    }

    // Points into the engine's scene, which owns the component.
    GifManager* gif = nullptr;
    std::vector<std::string> opened;
    int shared = 0;
    int failed = 0;
};

TEST_F(GifManagerTest, EachExportWaitsThenSharesOnceAndRevealsTheFolder) {
    BootWithManager();
    ASSERT_NE(gif->Recorder(), nullptr);
    EXPECT_TRUE(gif->Recorder()->IsRecording());
    // Ten frames more than the recording holds: 70 go in and 60 remain.
    Feed(70);
    ASSERT_TRUE(gif->LastGifFrames());
    EXPECT_EQ(gif->LastGifFrames()->size(), 60u);

    // The second round would show a handler left over from the first, as two shares or two events
    // for one export.
    for (int round = 1; round <= 2; ++round) {
        gif->SaveAndShareGif();
        ASSERT_TRUE(ui->HasWindow<BlockWindow>());
        EXPECT_EQ(Sent("share:replay:started"), round);
        AwaitWaitWindowClosed();
        EXPECT_EQ(shared, round) << "one share per export";
        ASSERT_TRUE(gif->LastSavedGifName());
        const std::filesystem::path file = *gif->LastSavedGifName();
        EXPECT_EQ(file.parent_path(), data.Path() / "gifs");
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(Sent("share:replay:completed"), round);
        ASSERT_EQ(static_cast<int>(opened.size()), round);
        EXPECT_EQ(opened.back(), engine::FolderUrl(data.Path() / "gifs"));
        EXPECT_EQ(WarningText(), "GIF saved to " + file.string());
        // Closes the message and runs on for 30 frames, so that WarningText() finds the next
        // round's window and not this one.
        ui->CloseWindow<WarningWindow>();
        Frames(30);
    }
    EXPECT_EQ(failed, 0);
}

TEST_F(GifManagerTest, AFolderThatCannotBeShownIsNamedWithTheFile) {
    BootWithManager();
    // Replaces the launcher installed at boot with one that reports failure. The GIF is saved all
    // the same, and the message has to name the folder too.
    engine->GetApplication().urlLauncher = [](const std::string&) { return false; };
    Feed(70);
    gif->SaveAndShareGif();
    AwaitWaitWindowClosed();
    ASSERT_TRUE(gif->LastSavedGifName());
    const std::filesystem::path file = *gif->LastSavedGifName();
    EXPECT_EQ(WarningText(),
              "GIF saved to " + file.string() +
                  "\nThe folder could not be opened for you: " + (data.Path() / "gifs").string());
}

// Feed() is left out on purpose, so the export has no frames. It must still close the wait window,
// report one failure and send no completion event.
TEST_F(GifManagerTest, AnExportWithNothingRecordedEndsTheWaitWithAMessage) {
    BootWithManager();
    gif->SaveAndShareGif();
    AwaitWaitWindowClosed();
    EXPECT_FALSE(ui->HasWindow<BlockWindow>());
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(shared, 0);
    EXPECT_NE(WarningText().find("Could not save the GIF"), std::string::npos) << WarningText();
    EXPECT_NE(WarningText().find("no frames"), std::string::npos) << WarningText();
    EXPECT_EQ(Sent("share:replay:completed"), 0);
    EXPECT_TRUE(opened.empty());
}

TEST_F(GifManagerTest, AnExportThatNeverReportsInTimeGivesUpAndIgnoresTheLateFile) {
    BootWithManager();
    Feed(60);
    // With a zero timeout the wait is over on the next frame, before the encoder's result is
    // taken.
    gif->SaveTimeout = 0.0f;
    gif->SaveAndShareGif();
    Frames(1);
    EXPECT_FALSE(ui->HasWindow<BlockWindow>());
    EXPECT_EQ(failed, 1);
    EXPECT_NE(WarningText().find("took too long"), std::string::npos) << WarningText();
    // 300 rounds of at least 2 ms leave the encoder 0.6 s or more to finish, so a late result has
    // the chance to arrive and be ignored.
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(shared, 0) << "the wait was already over";
    EXPECT_TRUE(opened.empty());
}

TEST_F(GifManagerTest, AnUnwritableFolderEndsTheWaitWithAMessage) {
    // The parent folder must exist, or the stream below could not create its file.
    std::filesystem::create_directories(data.Path());
    BootWithManager();
    Feed(12);
    // A plain file now holds the name that the export needs for its folder. The temporary stream
    // closes at the end of the statement, so the file is there before the export starts.
    std::ofstream(data.Path() / "gifs") << "a file where the folder should be";
    gif->SaveAndShareGif();
    AwaitWaitWindowClosed();
    EXPECT_EQ(failed, 1);
    EXPECT_NE(WarningText().find("gifs"), std::string::npos) << WarningText();
}

}  // namespace
}  // namespace hexfall::test
