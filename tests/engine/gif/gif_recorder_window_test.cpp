/*
 * Draws a red box on a blue background in a small window, records the drawn frames and checks them
 * twice: as raw pixels in the recorder's ring buffer, then in the GIF decoded back from disk.
 * Ticks drive both halves: they deliver the recorded frames, and after Save the test goes on
 * ticking until the saved event fires. Where no window can be opened the test is skipped, not
 * failed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/gif/gif_recorder.hpp"
#include "engine/render/window.hpp"
#include "tests/engine/render/render_fixture.hpp"
#include "tests/support/gif_decode.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

class GifRecorderWindowTest : public RenderTest {
  protected:
    void SetUp() override {
        if (!OpenSmallWindow())
            GTEST_SKIP() << "no display (run under xvfb-run to draw)";
    }
};

TEST_F(GifRecorderWindowTest, RecordsTheDrawnViewRightWayUpAndSavesIt) {
    AddCamera({0, 0, -5}, {0, 0, 0}).backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    auto red = std::make_shared<engine::render::Material>();
    red->color = {1, 0, 0, 1};
    red->shading = engine::render::Shading::Unlit;
    AddBox({0, 1.5f, 0}, red);  // in the upper half of the view
    auto* recorder = engine.CreateObject("Recorder").AddComponent<engine::gif::GifRecorder>();
    recorder->Setup({});
    recorder->Record();
    for (int i = 0; i < 12; ++i)
        engine.Tick(1.0f / 12.0f);
    const auto& ring = recorder->Buffer();
    ASSERT_GE(ring.Count(), 10) << "one frame per tick, delivered a frame later";
    const auto frame = ring.Frame(ring.Count() - 1).ToImage();
    // Four bytes a pixel, 400 pixels a row, row 0 at the top: (200, 100) starts at byte (100 * 400
    // + 200) * 4 = 160800.
    auto pixel = [&](int x, int y) {
        return &frame.rgba[(static_cast<std::size_t>(y) * 400 + x) * 4];
    };
    EXPECT_GT(pixel(200, 100)[0], 200) << "the box, near the top";
    EXPECT_LT(pixel(200, 100)[2], 60);
    EXPECT_GT(pixel(200, 350)[2], 200) << "the background below";

    TempDir dir;
    std::optional<std::string> saved;
    recorder->OnFileSaved.Subscribe([&](int, const std::string& file) { saved = file; });
    recorder->Pause();
    // Taken after Pause, so the ticks below add no frames and the file can be held to exactly this
    // count.
    const int buffered = ring.Count();
    recorder->Save(dir.Path());
    for (int i = 0; i < 3000 && !saved; ++i) {
        engine.Tick(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(saved);
    const DecodedGif gif = DecodeGif(*saved, 200, 100);
    ASSERT_TRUE(gif.opened);
    EXPECT_EQ(gif.width, 400);
    EXPECT_EQ(static_cast<int>(gif.delays.size()), buffered);
    ASSERT_EQ(gif.firstFramePixel.size(), 3u);
    EXPECT_GT(gif.firstFramePixel[0], 200);
}

}  // namespace
}  // namespace hexfall::test
