/*
 * Drives a LossyPath with made-up time points and checks its losses, delays, order and capacity
 * limit. A helper walks a simulated clock, offering numbered datagrams and collecting what comes
 * due, so the tests can match each release to its send. Two tests use that walk, while the other
 * two call Offer and TakeDue themselves at chosen moments. Seeds are fixed, so the statistical
 * bounds give the same verdict on every run.
 */
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/net_relay/lossy_path.hpp"

namespace hexfall::test {
namespace {

namespace relay = net_relay;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using namespace std::chrono_literals;

// With a 50 ms delay and 10 ms jitter, draws lie between 40 and 60 ms; the bounds in the tests
// below come from these two numbers.
relay::LinkSettings Link(double loss, bool keepOrder) {
    relay::LinkSettings link;
    link.delay = milliseconds{50};
    link.jitter = milliseconds{10};
    link.loss = loss;
    link.keepOrder = keepOrder;
    return link;
}

// Both times are readings of the simulated clock, so their difference is the delay as a caller
// polling once per tick sees it.
struct Released {
    int index = 0;
    relay::TimePoint sent;
    relay::TimePoint released;
};

/// Sends `count` datagrams one every `gap`, their index as payload, and walks the clock on in
/// steps of `tick` until all are out; nothing else moves time.
std::vector<Released> RunPath(relay::LossyPath& path, int count, microseconds gap,
                              microseconds tick) {
    const relay::TimePoint start{};
    std::vector<relay::TimePoint> sentAt;
    std::vector<Released> out;
    std::vector<std::string> due;
    relay::TimePoint now = start;
    int next = 0;
    // The guard ends the walk after a million ticks, so a path that never empties fails the
    // caller's size checks instead of hanging.
    for (int guard = 0; guard < 1'000'000 && (next < count || path.Waiting() > 0); ++guard) {
        while (next < count && start + gap * next <= now) {
            // Recorded for lost datagrams too, which keeps position i in sentAt equal to payload
            // i.
            sentAt.push_back(now);
            path.Offer(now, std::to_string(next++));
        }
        due.clear();
        path.TakeDue(now, due);
        for (const std::string& datagram : due) {
            const int index = std::stoi(datagram);
            out.push_back({index, sentAt[static_cast<std::size_t>(index)], now});
        }
        // A datagram due between two ticks leaves at the later one, so a measured delay can exceed
        // the drawn one by less than a tick.
        now += tick;
    }
    return out;
}

TEST(LossyPath, TheSameSeedLosesAndDelaysTheSameDatagrams) {
    relay::LossyPath a(Link(0.2, false), 7);
    relay::LossyPath b(Link(0.2, false), 7);
    relay::LossyPath other(Link(0.2, false), 8);
    const auto ra = RunPath(a, 500, milliseconds{1}, microseconds{100});
    const auto rb = RunPath(b, 500, milliseconds{1}, microseconds{100});
    const auto ro = RunPath(other, 500, milliseconds{1}, microseconds{100});
    ASSERT_EQ(ra.size(), rb.size());
    for (std::size_t i = 0; i < ra.size(); ++i) {
        EXPECT_EQ(ra[i].index, rb[i].index);
        EXPECT_EQ(ra[i].released, rb[i].released);
    }
    const auto indices = [](const std::vector<Released>& r) {
        std::vector<int> out;
        for (const Released& one : r)
            out.push_back(one.index);
        return out;
    };
    // Only which datagrams arrived, and in what order, is compared here; release times would
    // differ too.
    EXPECT_NE(indices(ra), indices(ro));
}

TEST(LossyPath, LosesTheSetShareOfDatagrams) {
    struct Case {
        double loss;
        double low;
        double high;
    };
    // A loss of 0 or 1 must be exact. For 0.02 the mean is 2,000 lost of 100,000, and 1,800 to
    // 2,200 are accepted.
    for (const Case& c : {Case{0.0, 0.0, 0.0}, Case{0.02, 0.018, 0.022}, Case{1.0, 1.0, 1.0}}) {
        relay::LossyPath path(Link(c.loss, true), 3);
        for (int i = 0; i < 100'000; ++i) {
            path.Offer(relay::TimePoint{}, "x");
            std::vector<std::string> sink;
            // All delays end by 60 ms, so taking at 100 ms empties the path after each offer. The
            // capacity is then never reached, and lost plus released must account for every
            // datagram.
            path.TakeDue(relay::TimePoint{} + milliseconds{100}, sink);
        }
        const double lost = static_cast<double>(path.Counters().lost) / 100'000.0;
        EXPECT_GE(lost, c.low) << c.loss;
        EXPECT_LE(lost, c.high) << c.loss;
        EXPECT_EQ(path.Counters().lost + path.Counters().released, 100'000u) << c.loss;
    }
}

TEST(LossyPath, DelaysEachDatagramWithinItsJitterAndReordersOnlyWhenAllowed) {
    for (const bool keepOrder : {true, false}) {
        relay::LossyPath path(Link(0.0, keepOrder), 11);
        const auto released = RunPath(path, 2000, milliseconds{1}, microseconds{100});
        ASSERT_EQ(released.size(), 2000u);
        int overtaken = 0;
        double totalMs = 0.0;
        for (std::size_t i = 0; i < released.size(); ++i) {
            const double ms =
                std::chrono::duration<double, std::milli>(released[i].released - released[i].sent)
                    .count();
            totalMs += ms;
            EXPECT_GE(ms, 40.0) << keepOrder;  // never before its shortest delay
            if (!keepOrder) {
                EXPECT_LE(ms, 60.1) << "one tick of the walk past the longest";
            }
            // Compares neighbours in release order: 4, 6, 5 counts one overtaking, at the 5.
            if (i > 0 && released[i].index < released[i - 1].index)
                ++overtaken;
        }
        const double meanMs = totalMs / static_cast<double>(released.size());
        const relay::PathCounters& counters = path.Counters();
        const double countedMs =
            std::chrono::duration<double, std::milli>(counters.totalDelay).count() /
            static_cast<double>(released.size());
        // The counters add up due times while the walk sees whole ticks, so the two means may
        // differ by up to one 0.1 ms tick.
        EXPECT_NEAR(countedMs, meanMs, 0.1) << "the counts give the delays the datagrams had";
        EXPECT_GE(counters.shortestDelay, milliseconds{40});
        EXPECT_LE(counters.longestDelay, milliseconds{60} + (keepOrder ? milliseconds{10} : 0ms));
        if (keepOrder) {
            EXPECT_EQ(overtaken, 0);
            // Held behind earlier ones, a datagram waits longer than its draw, but not much.
            EXPECT_GT(meanMs, 50.0);
            EXPECT_LT(meanMs, 60.0);
        } else {
            // Datagrams leave 1 ms apart but their delays vary by up to 20 ms, so many swaps are
            // expected.
            EXPECT_GT(overtaken, 100);
            EXPECT_NEAR(meanMs, 50.0, 1.0);
        }
    }
}

TEST(LossyPath, AFullLinkDropsNewDatagramsAndSaysSo) {
    relay::LinkSettings link = Link(0.0, true);
    link.capacity = 3;
    relay::LossyPath path(link, 1);
    const relay::TimePoint now{};
    for (int i = 0; i < 5; ++i)
        path.Offer(now, std::to_string(i));
    // Of five datagrams offered at one moment, 0, 1 and 2 fill the three places, and 3 and 4 are
    // dropped as overflow, not as loss.
    EXPECT_EQ(path.Waiting(), 3u);
    EXPECT_EQ(path.Counters().overflowed, 2u);
    ASSERT_TRUE(path.NextDue());
    EXPECT_GE(*path.NextDue(), now + milliseconds{40});

    std::vector<std::string> out;
    // One microsecond before the earliest due time is the closest moment at which TakeDue must
    // still hand out nothing.
    path.TakeDue(*path.NextDue() - microseconds{1}, out);
    EXPECT_TRUE(out.empty()) << "nothing leaves before it is due";
    path.TakeDue(now + milliseconds{100}, out);
    EXPECT_EQ(out, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_FALSE(path.NextDue());
    EXPECT_TRUE(path.Offer(now + milliseconds{100}, "5")) << "room again once released";
}

}  // namespace
}  // namespace hexfall::test
