#include "engine/gif/gif_recorder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.hpp"
#include "tests/support/gif_decode.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using engine::gif::GifRecorder;

/// A headless engine draws nothing, so these tests play the renderer: each frame they ask the
/// recorder whether it wants a picture and hand it one whose colour counts the frames (the low
/// five bits in red, the next five in green: what a recorded frame keeps of each).
class GifRecorderTest : public ::testing::Test {
  protected:
    // Subscribes before any test body runs, so no outcome can be missed. Both events carry the id
    // that Save returned, which lets a test match a report to its request.
    GifRecorderTest() {
        recorder = engine.CreateObject("Recorder").AddComponent<GifRecorder>();
        recorder->OnFileSaved.Subscribe([this](int id, const std::string& file) {
            savedId = id;
            saved = file;
        });
        recorder->OnSaveFailed.Subscribe([this](int id, const std::string& message) {
            failedId = id;
            failure = message;
        });
    }

    /// The frame count a recorded frame carries.
    static int Counted(const engine::gif::PackedFrame& frame) {
        const unsigned pixel = frame.Pixels()[0];
        return static_cast<int>(((pixel >> 10) & 31) | (((pixel >> 5) & 31) << 5));
    }

    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine.Tick(1.0f / 60.0f);
            if (recorder->WantsFrame()) {
                ++delivered;
                for (std::size_t p = 0; p < pixels.size(); p += 4) {
                    pixels[p] = static_cast<std::uint8_t>((delivered & 31) << 3);
                    pixels[p + 1] = static_cast<std::uint8_t>(((delivered >> 5) & 31) << 3);
                }
                recorder->Deliver(pixels.data(), recorder->Width(), recorder->Height());
            }
        }
    }

    /// Ticks until the save reports (the encoder runs on its own thread).
    void AwaitOutcome() {
        // Bounded, so a save that never reports fails the test instead of hanging it. The sleep
        // gives the encoder thread time to work.
        for (int i = 0; i < 6000 && !saved && !failure; ++i) {
            engine.Tick(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    engine::Engine engine;
    GifRecorder* recorder = nullptr;
    // Four bytes for each pixel of the default 400 × 400 picture; a larger Setup would need a
    // larger buffer here.
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(400 * 400 * 4);
    int delivered = 0;
    std::optional<std::string> saved;
    std::optional<std::string> failure;
    int savedId = 0;
    int failedId = 0;
    TempDir dir;
};

TEST_F(GifRecorderTest, EightSecondsAtTwelveFramesPerSecondKeepTheLastSixty) {
    recorder->Setup({});
    recorder->Record();
    Run(8.0);
    EXPECT_NEAR(delivered, 96, 1);
    ASSERT_EQ(recorder->Buffer().Count(), 60);
    EXPECT_EQ(Counted(recorder->Buffer().Frame(59)), delivered);
    EXPECT_EQ(Counted(recorder->Buffer().Frame(0)), delivered - 59);

    recorder->Pause();
    Run(1.0);
    EXPECT_EQ(Counted(recorder->Buffer().Frame(59)), delivered) << "paused: no new frames";
    EXPECT_EQ(recorder->Frames().size(), 60u);
}

TEST_F(GifRecorderTest, WritesALoopingGifOfTheBufferAtTheFrameRate) {
    recorder->Setup({});
    recorder->Record();
    // Gives about 72 pictures, enough to fill all 60 places before saving.
    Run(6.0);
    const int id = recorder->Save(dir.Path() / "gifs");
    AwaitOutcome();
    ASSERT_TRUE(saved) << failure.value_or("no outcome");
    EXPECT_EQ(savedId, id);
    const std::filesystem::path file = *saved;
    EXPECT_EQ(file.parent_path(), dir.Path() / "gifs");
    EXPECT_EQ(file.filename().string().rfind("hexfall-", 0), 0u);
    EXPECT_EQ(file.extension(), ".gif");
    EXPECT_NE(std::filesystem::status(file).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);

    const DecodedGif gif = DecodeGif(file);
    ASSERT_TRUE(gif.opened);
    EXPECT_EQ(gif.width, 400);
    EXPECT_EQ(gif.height, 400);
    EXPECT_EQ(gif.delays.size(), 60u);
    EXPECT_EQ(gif.loopCount, 0) << "loops forever";
    int total = 0;
    for (int delay : gif.delays) {
        // GIF delays are whole hundredths of a second, and 1/12 s is 8.33 of them. Forty delays of
        // 8 and twenty of 9 add up to exactly 500, so rounding does not build up.
        EXPECT_TRUE(delay == 8 || delay == 9) << delay;
        total += delay;
    }
    EXPECT_EQ(total, 500) << "60 frames at 1/12 s are 5 s";
}

TEST_F(GifRecorderTest, ASaveThatCannotBeWrittenReportsWhy) {
    recorder->Setup({});
    recorder->Record();
    // Leaves some pictures in the buffer, so that the failure comes from the folder and not from
    // having nothing to save.
    Run(1.0);
    // A plain file where the folder should be: the folder cannot be made (also for root).
    std::ofstream(dir.Path() / "blocked") << "x";
    const int id = recorder->Save(dir.Path() / "blocked" / "gifs");
    AwaitOutcome();
    EXPECT_FALSE(saved);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failedId, id);
    EXPECT_NE(failure->find("blocked"), std::string::npos) << *failure;
}

TEST_F(GifRecorderTest, ASaveWithoutFramesFailsInTheNextFrameAndLeavesNoFile) {
    recorder->Setup({});
    recorder->Save(dir.Path() / "gifs");
    // Every headless run saves nothing this way: its outcome must not wait for a thread.
    engine.Tick(1.0f / 60.0f);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("no frames"), std::string::npos) << *failure;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "gifs"));
}

}  // namespace
}  // namespace hexfall::test
