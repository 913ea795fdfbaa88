/*
 * Checks the trace reader and the percentile function on small inputs written out in place. The
 * reader takes one JSON object per line from a stream, sorting frames from round trips and
 * counting lines it cannot use.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "tools/net_trace/percentile.hpp"
#include "tools/net_trace/trace.hpp"

namespace hexfall::test {
namespace {

namespace trace = net_trace;

TEST(NetTrace, ReadsFramesAndRoundTripsAndCountsWhatItCannotRead) {
    // In order: a good frame, a round trip, an empty line, a good frame and four bad lines. The
    // empty line is not counted as unread, and a bad line does not stop the reading of those after
    // it.
    std::istringstream in(
        R"({"wall":10.5,"step":120.25,"own":3,"steer":-0.5,"ownYaw":90,"cars":[[3,1,0.5,-2],[7,4,0,1]]})"
        "\n"
        R"({"rtt":101.5})"
        "\n\n"
        R"({"wall":10.52,"step":121.5,"own":3,"steer":1,"ownYaw":91.5,"cars":[]})"
        "\n"
        R"({"wall":10.54,"step":122,"own":3,"steer":1,"ownYaw":93,"cars":[[3,1,2]]})"
        "\n"
        R"({"wall":10.56,"step":"late","own":3,"steer":1,"ownYaw":93,"cars":[]})"
        "\n"
        R"({"wall":10.57,"step":123,"own":3,"steer":1,"ownYaw":93,"cars":[[1e300,0,0,0]]})"
        "\n"
        R"({"wall":10.58,"step":123,"own":3,"ste)");
    const trace::Trace read = trace::ReadTrace(in);
    ASSERT_EQ(read.frames.size(), 2u);
    const trace::TraceFrame& first = read.frames[0];
    EXPECT_DOUBLE_EQ(first.wall, 10.5);
    EXPECT_DOUBLE_EQ(first.step, 120.25);
    EXPECT_EQ(first.own, 3);
    EXPECT_DOUBLE_EQ(first.steer, -0.5);
    EXPECT_DOUBLE_EQ(first.ownYaw, 90.0);
    ASSERT_EQ(first.cars.size(), 2u);
    EXPECT_EQ(first.cars[1].seat, 7);
    EXPECT_DOUBLE_EQ(first.cars[0].z, -2.0);
    EXPECT_TRUE(read.frames[1].cars.empty());
    EXPECT_EQ(read.roundTripsMs, std::vector<double>{101.5});
    EXPECT_EQ(read.unreadLines, 4u)
        << "a car of three numbers, a text step, a seat that is no seat, a cut-off line";
}

TEST(NetTrace, PercentilesLieBetweenTheNearestRanks) {
    struct Case {
        std::vector<double> values;
        double p;
        double expected;
    };
    // The rank is p / 100 x (n - 1) in the sorted values. For four values p50 gives rank 1.5,
    // halfway between 2 and 3, so 2.5; for 0 and 10, p99 gives rank 0.99, so 9.9.
    const Case cases[] = {
        {{5.0}, 99.0, 5.0},
        {{4.0, 1.0, 3.0, 2.0}, 0.0, 1.0},
        {{4.0, 1.0, 3.0, 2.0}, 100.0, 4.0},
        {{4.0, 1.0, 3.0, 2.0}, 50.0, 2.5},
        {{0.0, 10.0}, 99.0, 9.9},
    };
    for (const Case& c : cases) {
        const auto got = trace::Percentile(c.values, c.p);
        ASSERT_TRUE(got);
        EXPECT_NEAR(*got, c.expected, 1e-9) << c.p;
    }
    EXPECT_FALSE(trace::Percentile({}, 50.0));
}

}  // namespace
}  // namespace hexfall::test
