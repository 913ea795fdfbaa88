/*
 * Pushes more frames into a small ring than it can hold, then checks which ones survive, in what
 * order, and that the rows were flipped on the way in.
 */
#include "engine/gif/frame_ring.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace hexfall::test {
namespace {

/// A 1 × 2 frame, rows bottom first as GL reads them: bottom row `bottom`, top row `top`.
std::vector<std::uint8_t> BottomUp(std::uint8_t bottom, std::uint8_t top) {
    return {bottom, 0, 0, 255, top, 0, 0, 255};
}

TEST(FrameRing, KeepsTheNewestFramesOldestFirstWithTheTopRowFirst) {
    engine::gif::FrameRing ring;
    ring.Reset(3, 1, 2);
    // Five frames go into three places, so 1 and 2 are overwritten and 3, 4 and 5 remain.
    for (std::uint8_t i = 1; i <= 5; ++i) {
        const auto frame = BottomUp(i, static_cast<std::uint8_t>(100 + i));
        ring.PushBottomUp(frame.data());
    }
    ASSERT_EQ(ring.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ring.Frame(i)[0], 103 + i) << "top row first, frame " << i;
        // With one pixel of four bytes per row, byte 4 starts the second row, which was the first
        // one pushed.
        EXPECT_EQ(ring.Frame(i)[4], 3 + i);
    }
    const auto snapshot = ring.Snapshot();
    ASSERT_EQ(snapshot.size(), 3u);
    EXPECT_EQ(snapshot.front().rgba[0], 103);
    EXPECT_EQ(snapshot.back().rgba[0], 105);
    ring.Clear();
    EXPECT_EQ(ring.Count(), 0);
}

}  // namespace
}  // namespace hexfall::test
