#include "core/utils/gif_image.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Utils::GifImage;

TEST(GifImage, ShowsTheFrameOfTheGameTimeWrappedAroundTheFrames) {
    struct Case {
        double seconds;
        int framesPerSecond;
        int frames;
        int shown;
    };
    const Case cases[] = {
        {0.0, 30, 24, 0},   {1.0, 30, 24, 6},  // 30 mod 24
        {0.79, 30, 24, 23}, {0.8, 30, 24, 0},  // the last frame, then the first again
        {2.5, 12, 60, 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GifImage::FrameIndex(c.seconds, c.framesPerSecond, c.frames), c.shown)
            << c.seconds << " s at " << c.framesPerSecond << " fps over " << c.frames;
}

TEST(GifImage, PlaysItsFramesAndKeepsTheLastOneShownWhenTheyAreTakenAway) {
    engine::Engine engine;
    auto* image = engine.CreateObject("Gif").AddComponent<GifImage>();
    engine.Tick(0.1f);
    EXPECT_EQ(image->Shown(), nullptr);
    for (int i = 0; i < 24; ++i)
        image->Frames.push_back(std::make_shared<engine::render::Texture>(engine::render::Image{}));
    while (engine.GetTime().time < 0.999)
        engine.Tick(0.1f);
    engine.Tick(0.1f);
    const double t = engine.GetTime().time;
    EXPECT_EQ(image->Shown(), image->Frames[static_cast<std::size_t>(
                                  GifImage::FrameIndex(t, image->FramesPerSecond, 24))]);
    const auto shown = image->Shown();
    image->Frames.clear();
    engine.Tick(0.1f);
    EXPECT_EQ(image->Shown(), shown);
}

}  // namespace
}  // namespace hexfall::test
