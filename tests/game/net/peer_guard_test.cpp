/*
 * Checks the guard that stands between a peer's raw packets and the game: Admit takes a packet and
 * the current time and returns a message or nothing, while Tally counts what became of each. Time
 * is passed in, so the tests run without waiting. Every guard keeps its own budget and last step,
 * which makes the order of calls matter.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/net/peer_guard.hpp"

namespace hexfall::test {
namespace {

namespace net = vinto::game::net;

std::vector<std::uint8_t> Step(std::uint32_t step) {
    return net::Encode(net::DriveStep{step, 255, 0});
}

TEST(PeerGuard, AFloodIsCutToTheBudgetWhichRefillsWithTime) {
    // Refills 50 packets a second and holds at most 10, so a burst of 100 at one instant passes 10
    // and drops 90.
    net::PeerGuard guard(50.0, 10.0);
    int taken = 0;
    for (std::uint32_t i = 1; i <= 100; ++i)
        taken += guard.Admit(Step(i), 0.0).has_value();
    EXPECT_EQ(taken, 10);
    EXPECT_EQ(guard.Tally().tooFrequent, 90u);
    // A second later the bucket is full again, and no fuller.
    for (std::uint32_t i = 101; i <= 120; ++i)
        taken += guard.Admit(Step(i), 1.0).has_value();
    EXPECT_EQ(taken, 20);
    // A steady 50 a second goes through whole.
    for (std::uint32_t i = 0; i < 200; ++i)
        taken += guard.Admit(Step(200 + i), 2.0 + i * 0.02).has_value();
    // Calls 0.02 s apart each earn back 50 * 0.02 = 1 packet, so all 200 join the 20 taken before.
    EXPECT_EQ(taken, 220);
    EXPECT_EQ(guard.Tally().accepted, 220u);
}

TEST(PeerGuard, GarbageOversizedAndReplayedPacketsAreDroppedAndCounted) {
    net::PeerGuard guard;
    EXPECT_TRUE(guard.Admit(Step(10), 0.0));
    EXPECT_FALSE(guard.Admit(Step(10), 0.0));  // the same step again
    EXPECT_FALSE(guard.Admit(Step(9), 0.0));   // an older one, late
    EXPECT_TRUE(guard.Admit(Step(11), 0.0));
    EXPECT_FALSE(guard.Admit(std::vector<std::uint8_t>{1, 2, 3}, 0.0));
    EXPECT_FALSE(guard.Admit(std::vector<std::uint8_t>(5000, 0), 0.0));
    const net::PeerTally& tally = guard.Tally();
    EXPECT_EQ(tally.accepted, 2u);
    EXPECT_EQ(tally.replayed, 2u);
    EXPECT_EQ(tally.garbage, 1u);
    // The 5000 zeros count once, as oversized and not also as garbage.
    EXPECT_EQ(tally.oversized, 1u);
    EXPECT_EQ(tally.Dropped(), 4u);
}

}  // namespace
}  // namespace hexfall::test
