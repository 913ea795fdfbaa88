#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/capture_stream.hpp"
#include "engine/render/image.hpp"
#include "engine/render/window.hpp"
#include "tests/engine/render/render_fixture.hpp"

namespace hexfall::test {
namespace {

/// Wants every frame and keeps the last one delivered, rows bottom first.
class KeepLast : public engine::render::CaptureStream {
  public:
    KeepLast(int width, int height) : _width(width), _height(height) {}
    [[nodiscard]] int Width() const override { return _width; }
    [[nodiscard]] int Height() const override { return _height; }
    bool WantsFrame() override { return wants; }
    void Deliver(const std::uint8_t* rgba, int width, int height) override {
        last.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
        ++delivered;
    }

    bool wants = true;
    std::vector<std::uint8_t> last;
    int delivered = 0;

  private:
    int _width;
    int _height;
};

class CaptureStreamWindowTest : public RenderTest,
                                public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        if (!OpenSmallWindow())
            GTEST_SKIP() << "no display (run under xvfb-run to draw)";
        renderer.Quality().SetLevel(renderer.Quality().Find(GetParam()));
        // Unlit boxes of sharp colours at odd angles: edges everywhere, so a cut or a filter
        // half a pixel off shows.
        AddCamera({0.3f, 0.4f, -6}, {0, 0, 0}).backgroundColor = {0.1f, 0.2f, 0.9f, 1.0f};
        const engine::Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}, {1, 0.5f, 0, 1}};
        for (int i = 0; i < 4; ++i) {
            auto material = Unlit(colours[i]);
            AddBox({-2.4f + 1.6f * i, 0.5f * (i % 2) - 0.2f, 0}, material)
                .GetTransform()
                .SetEulerAngles({10.0f * i, 25.0f + 7.0f * i, 5.0f});
        }
    }

    void Tick() { engine.Tick(1.0f / 60.0f); }
};

/// The stream's frame against the same view scaled by the driver's linear blit (what a capture
/// request does), at the window's aspect so that no cut is taken: the two may differ by
/// rounding only. At Ultra the stream averages the samples itself before filtering.
TEST_P(CaptureStreamWindowTest, DeliversTheViewAsALinearScaleWould) {
    KeepLast stream(160, 90);
    renderer.AddStream(stream);
    for (int i = 0; i < 8; ++i)
        Tick();  // the view is still: any frame delivered is the frame drawn now
    engine::render::Image blitted;
    renderer.RequestCapture(160, 90, [&](engine::render::Image image) { blitted = image; });
    Tick();
    renderer.RemoveStream(stream);
    ASSERT_GT(stream.delivered, 0);
    ASSERT_EQ(blitted.width, 160);
    ASSERT_EQ(stream.last.size(), blitted.rgba.size());
    int worst = 0;
    int differing = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            for (int c = 0; c < 3; ++c) {
                const int streamed =
                    stream.last[(static_cast<std::size_t>(89 - y) * 160 + x) * 4 + c];
                const int reference = blitted.rgba[(static_cast<std::size_t>(y) * 160 + x) * 4 + c];
                const int difference = std::abs(streamed - reference);
                worst = std::max(worst, difference);
                differing += difference > 0 ? 1 : 0;
            }
    EXPECT_LE(worst, 2) << differing << " channels differ";
}

/// A stream that records nothing yet for a few seconds of frames is prepared ahead and then
/// fed the same pictures: the preparation leaves nothing behind in what it delivers.
TEST_P(CaptureStreamWindowTest, APreparedStreamDeliversTheSameFrames) {
    KeepLast fresh(160, 90);
    renderer.AddStream(fresh);
    for (int i = 0; i < 6; ++i)
        Tick();
    renderer.RemoveStream(fresh);
    KeepLast waiting(160, 90);
    waiting.wants = false;
    renderer.AddStream(waiting);
    for (int i = 0; i < 200; ++i)
        Tick();
    EXPECT_EQ(waiting.delivered, 0) << "nothing delivered while it wants nothing";
    waiting.wants = true;
    for (int i = 0; i < 6; ++i)
        Tick();
    renderer.RemoveStream(waiting);
    ASSERT_GT(waiting.delivered, 0);
    EXPECT_EQ(waiting.last, fresh.last);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, CaptureStreamWindowTest,
                         ::testing::Values("Low", "Medium", "High", "Ultra"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace hexfall::test
