/*
 * Checks how frames are picked from a clock and shown on the image that sits on the same object.
 * The pure index function is tried on a table first; then an engine is ticked so the component
 * sets the sprite itself, and the expected frame is worked out from the same clock.
 */
#include "core/utils/gif_image.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"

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
    // 0.79 × 30 = 23.7 shows frame 23, so the fraction is dropped; rounding would give 24 and wrap
    // to 0.
    const Case cases[] = {
        {0.0, 30, 24, 0},   {1.0, 30, 24, 6},  // 30 mod 24
        {0.79, 30, 24, 23}, {0.8, 30, 24, 0},  // the last frame, then the first again
        {2.5, 12, 60, 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GifImage::FrameIndex(c.seconds, c.framesPerSecond, c.frames), c.shown)
            << c.seconds << " s at " << c.framesPerSecond << " fps over " << c.frames;
}

TEST(GifImage, PlaysItsFramesOnItsImageAndKeepsTheLastOneShownWhenTheyAreTakenAway) {
    engine::Engine engine;
    engine::Object& object = engine.CreateObject("Gif");
    auto* image = object.AddComponent<engine::ui::Image>();
    image->sprite = "Icons/Still";
    auto* gif = object.AddComponent<GifImage>();
    engine.Tick(0.1f);
    EXPECT_EQ(image->sprite, "Icons/Still");
    for (int i = 0; i < 24; ++i)
        gif->Frames.push_back("Gifs/Frame" + std::to_string(i));
    // Stops at 0.999 because ten float steps of 0.1 may add up to slightly less than 1.
    while (engine.GetTime().time < 0.999)
        engine.Tick(0.1f);
    engine.Tick(0.1f);
    const double t = engine.GetTime().time;
    EXPECT_EQ(
        image->sprite,
        gif->Frames[static_cast<std::size_t>(GifImage::FrameIndex(t, gif->FramesPerSecond, 24))]);
    const std::string shown = image->sprite;
    gif->Frames.clear();
    engine.Tick(0.1f);
    EXPECT_EQ(image->sprite, shown);
}

}  // namespace
}  // namespace hexfall::test
