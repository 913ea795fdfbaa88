/*
 * Checks how recorded frames are held in memory until they are saved as a GIF. Pixels arrive as
 * RGBA rows with the bottom row first, are flipped, cut to five bits per channel and stored as
 * runs in a PackedFrame. FrameRing keeps a fixed number of these frames, and a snapshot shares
 * them with the ring, so a push must not write into a frame that a snapshot still holds.
 */
#include "engine/gif/frame_ring.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace hexfall::test {
namespace {

using engine::gif::Pack555;

/// A 1 × 2 frame, rows bottom first as GL reads them: bottom row red `bottom`, top row `top`.
std::vector<std::uint8_t> BottomUp(std::uint8_t bottom, std::uint8_t top) {
    return {bottom, 0, 0, 255, top, 0, 0, 255};
}

std::uint8_t Red(std::uint16_t pixel) {
    // Red sits in bits 10 to 14. Shifting back by 3 restores multiples of 8 exactly, while other
    // values are rounded down: 124 comes back as 120.
    return static_cast<std::uint8_t>(((pixel >> 10) & 31) << 3);
}

TEST(FrameRing, KeepsTheNewestFramesOldestFirstWithTheTopRowFirst) {
    engine::gif::FrameRing ring;
    ring.Reset(3, 1, 2);
    // Five pushes into three slots leave frames 3, 4 and 5, so index i in the ring holds push
    // number 3 + i.
    for (std::uint8_t i = 1; i <= 5; ++i) {
        const auto frame =
            BottomUp(static_cast<std::uint8_t>(8 * i), static_cast<std::uint8_t>(100 + 8 * i));
        ring.PushBottomUp(frame.data());
    }
    ASSERT_EQ(ring.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Red(ring.Frame(i).Pixels()[0]),
                  Red(Pack555(static_cast<std::uint8_t>(100 + 8 * (3 + i)), 0, 0)))
            << "top row first, frame " << i;
        // The bottom rows are 24, 32 and 40, multiples of 8 that survive the packing unchanged.
        EXPECT_EQ(Red(ring.Frame(i).Pixels()[1]), 8 * (3 + i));
    }
    const auto snapshot = ring.Snapshot();
    ASSERT_EQ(snapshot.size(), 3u);
    EXPECT_EQ(snapshot.front().get(), &ring.Frame(0)) << "shared, not copied";
    ring.Clear();
    EXPECT_EQ(ring.Count(), 0);
}

TEST(FrameRing, AFrameASnapshotHoldsIsNotOverwritten) {
    engine::gif::FrameRing ring;
    ring.Reset(2, 1, 2);
    for (std::uint8_t red : {8, 16}) {
        const auto frame = BottomUp(red, red);
        ring.PushBottomUp(frame.data());
    }
    const auto held = ring.Snapshot();
    const auto newer = BottomUp(240, 240);
    ring.PushBottomUp(newer.data());  // overwrites the oldest slot, which `held` still has
    EXPECT_EQ(Red(held[0]->Pixels()[0]), 8) << "the save's frame is untouched";
    EXPECT_EQ(Red(ring.Frame(1).Pixels()[0]), 240);
    // A different address shows that the ring put another frame in the slot instead of reusing the
    // held one.
    EXPECT_NE(&ring.Frame(1), held[0].get());
}

TEST(PackedFrame, KeepsTheFiveBitsAPaletteReductionUsesAndWidensThemBack) {
    const engine::render::Image image{2, 1, {255, 128, 7, 255, 0, 64, 255, 10}};
    const auto frame = engine::gif::PackedFrame::FromImage(image);
    EXPECT_EQ(frame.Pixels()[0], Pack555(255, 128, 7));
    const engine::render::Image back = frame.ToImage();
    // 128 keeps the five bits 16, which widen to 128 + 4 = 132. Likewise 64 becomes 66, 7 drops to
    // 0 and 255 stays 255. The alpha of 10 is not stored and comes back as 255.
    const std::vector<std::uint8_t> expected{255, 132, 0, 255, 0, 66, 255, 255};
    EXPECT_EQ(back.rgba, expected) << "5 bits widened by repeating the high bits; opaque";
}

TEST(PackedFrame, RunsCodeShortAndComeBackPixelForPixel) {
    // A flat band longer than one run can count, single pixels, pairs and a last pixel alone.
    const int width = 300;
    const int height = 120;
    engine::render::Image image{width, height, {}};
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4, 200);
    const auto at = [&](int x, int y) {
        return &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    };
    for (int x = 0; x < width; ++x)
        at(x, 0)[0] = static_cast<std::uint8_t>(x % 2 ? 8 : 16);  // no two alike in a row
    for (int x = 0; x < width; x += 2)
        at(x, 1)[1] = at(x + 1, 1)[1] = static_cast<std::uint8_t>(x % 4 ? 40 : 80);  // pairs
    // Changes only the last pixel, so the long flat run must stop one short and a single pixel
    // must follow it.
    at(width - 1, height - 1)[2] = 0;

    std::vector<std::uint16_t> expected;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            expected.push_back(Pack555(at(x, y)[0], at(x, y)[1], at(x, y)[2]));
    const auto frame = engine::gif::PackedFrame::FromImage(image);
    EXPECT_EQ(frame.Pixels(), expected);
    EXPECT_EQ(frame.PixelCount(), expected.size());
    // Allows one word per pixel for the two uneven rows and 8 for the other 118, so 608 words for
    // 36,000 pixels.
    EXPECT_LE(frame.words.size(), 2u * width + 8) << "the flat rows take a few words";

    // Bottom-up, into a frame whose code was longer before: the same pixels, in its memory.
    std::vector<std::uint8_t> bottomUp;
    for (int y = height - 1; y >= 0; --y)
        bottomUp.insert(bottomUp.end(), at(0, y), at(0, y) + static_cast<std::size_t>(width) * 4);
    // Starts with 20,000 words, far more than the new code needs, so the assignment has no reason
    // to allocate.
    engine::gif::PackedFrame reused{width, height, std::vector<std::uint16_t>(20000, 1)};
    const std::uint16_t* memory = reused.words.data();
    std::vector<std::uint16_t> scratch;
    reused.AssignBottomUp(bottomUp.data(), scratch);
    EXPECT_EQ(reused.Pixels(), expected);
    // An unchanged address means the vector kept its storage.
    EXPECT_EQ(reused.words.data(), memory);
}

}  // namespace
}  // namespace hexfall::test
