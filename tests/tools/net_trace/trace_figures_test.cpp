#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/net_trace/steering_delay.hpp"
#include "tools/net_trace/trace_report.hpp"
#include "tools/net_trace/view_gap.hpp"

namespace hexfall::test {
namespace {

namespace trace = net_trace;

constexpr double kFrame = 1.0 / 60.0;

/// Whether a 50 Hz physics step falls in frame k of a 60 Hz client (five frames in six).
bool StepsIn(int k) {
    return k > 0 && (k * 5) / 6 != ((k - 1) * 5) / 6;
}

/// A client's own car at 60 frames a second and 50 physics steps: each step turns its drawn yaw
/// by `sign` x 2.4 degrees per unit of the steering the hands had `lagFrames` frames before;
/// frames without a step draw the yaw of the frame before. `pattern` gives the hands for each
/// half second in turn, after a sixth of a second straight ahead.
std::vector<trace::TraceFrame> SteeredCar(int lagFrames, double sign, int frames = 240,
                                          std::vector<double> pattern = {1.0, -1.0}) {
    std::vector<double> steer(static_cast<std::size_t>(frames));
    for (int k = 0; k < frames; ++k)
        steer[static_cast<std::size_t>(k)] =
            k < 10 ? 0.0 : pattern[static_cast<std::size_t>(k / 30) % pattern.size()];
    std::vector<trace::TraceFrame> out;
    double yaw = 350.0;  // turning up wraps past 360
    for (int k = 0; k < frames; ++k) {
        const int read = k - lagFrames;
        if (StepsIn(k) && read >= 0)
            yaw =
                std::fmod(yaw + sign * 2.4 * steer[static_cast<std::size_t>(read)] + 360.0, 360.0);
        trace::TraceFrame frame;
        frame.wall = 100.0 + k * kFrame;
        frame.step = k * 1.2;
        frame.steer = steer[static_cast<std::size_t>(k)];
        frame.ownYaw = yaw;
        out.push_back(frame);
    }
    return out;
}

/// The frames from a change of the hands at frame k to the first step that reads it.
int FramesToAnswer(int k, int lagFrames) {
    int j = k + lagFrames;
    while (!StepsIn(j))
        ++j;
    return j - k;
}

TEST(SteeringDelay, MeasuresFramesFromTheHandsToTheDrawnTurnWhicheverWayYawCounts) {
    // Changes at frames 10 (from straight ahead), 30, 60, ... 210.
    for (const double sign : {1.0, -1.0})
        for (const int lag : {0, 1, 4}) {
            const trace::SteeringDelays delays =
                trace::MeasureSteeringDelays(SteeredCar(lag, sign));
            ASSERT_EQ(delays.seconds.size(), 8u) << sign << " " << lag;
            for (std::size_t i = 0; i < delays.seconds.size(); ++i) {
                const int k = i == 0 ? 10 : 30 * static_cast<int>(i);
                EXPECT_NEAR(delays.seconds[i], FramesToAnswer(k, lag) * kFrame, 1e-6)
                    << sign << " " << lag << " at frame " << k;
            }
            EXPECT_EQ(delays.unanswered, 0u);
        }
}

TEST(SteeringDelay, AStopOfTheTurnIsSeenAtMostAFrameLate) {
    const std::vector<trace::TraceFrame> frames = SteeredCar(2, 1.0, 240, {1.0, 0.0, -1.0, 0.0});
    const trace::SteeringDelays delays = trace::MeasureSteeringDelays(frames);
    ASSERT_EQ(delays.seconds.size(), 8u);
    for (std::size_t i = 0; i < delays.seconds.size(); ++i) {
        const int k = i == 0 ? 10 : 30 * static_cast<int>(i);
        const double exact = FramesToAnswer(k, 2) * kFrame;
        EXPECT_GE(delays.seconds[i], exact - 1e-6) << k;
        EXPECT_LE(delays.seconds[i], exact + kFrame + 1e-6) << k;
    }
}

TEST(SteeringDelay, ACarThatDoesNotTurnIsUnansweredAndQuickChangesAreNotCounted) {
    std::vector<trace::TraceFrame> stuck = SteeredCar(0, 1.0);
    for (trace::TraceFrame& frame : stuck)
        frame.ownYaw = 15.0;
    trace::SteeringDelaySettings quarter;
    quarter.window = 0.25;
    const trace::SteeringDelays none = trace::MeasureSteeringDelays(stuck, quarter);
    EXPECT_TRUE(none.seconds.empty());
    EXPECT_EQ(none.unanswered, 8u);
    EXPECT_EQ(none.superseded, 0u);

    // Hands that flick every frame from frame 21 to 39: each change is overtaken by the next
    // (the first, at frame 10, by the flicks), and the last one's window runs past the trace.
    std::vector<trace::TraceFrame> flicking(stuck.begin(), stuck.begin() + 60);
    for (std::size_t k = 20; k < 40; ++k)
        flicking[k].steer = k % 2 == 0 ? 1.0 : -1.0;
    const trace::SteeringDelays flicked = trace::MeasureSteeringDelays(flicking);
    EXPECT_TRUE(flicked.seconds.empty());
    EXPECT_EQ(flicked.superseded, 19u);
    EXPECT_EQ(flicked.unanswered, 0u);
}

/// A car's position at a server step: each seat drives its own straight line.
trace::CarSeen CarAt(int seat, double step) {
    return {seat, seat + 0.05 * step, 1.0, -0.02 * step * seat};
}

/// A client's view: frames at steps start, start + every, ..., of seats 0..3, its own seat
/// drawn `ownOffset` metres off in x (its prediction), seat 3 `botOffset` off; every car
/// `shift` metres further in z (another match's floor).
trace::Trace View(int own, double start, double every, double ownOffset, double botOffset,
                  double shift = 0.0) {
    trace::Trace view;
    for (int k = 0; k < 50; ++k) {
        trace::TraceFrame frame;
        frame.step = start + every * k;
        frame.wall = frame.step * 0.02;
        frame.own = own;
        for (int seat = 0; seat < 4; ++seat) {
            trace::CarSeen car = CarAt(seat, frame.step);
            car.x += seat == own ? ownOffset : seat == 3 ? botOffset : 0.0;
            car.z += shift;
            frame.cars.push_back(car);
        }
        view.frames.push_back(frame);
    }
    return view;
}

TEST(ViewGap, ComparesBothViewsOfEachCarAtTheSameStepBetweenTheSecondsFrames) {
    // The second client's frames fall between the first's; positions move linearly, so the
    // interpolation is exact and every gap is what the views were offset by.
    const trace::Trace first = View(0, 10.0, 1.0, 0.3, 0.0);
    const trace::Trace second = View(1, 10.4, 1.1, -0.2, 0.1);
    const trace::ViewGaps gaps = trace::MeasureViewGaps(first, second);
    // Steps 11 ... 59 of the first lie within the second's 10.4 ... 64.3.
    ASSERT_EQ(gaps.firstOwn.size(), 49u);
    ASSERT_EQ(gaps.secondOwn.size(), 49u);
    ASSERT_EQ(gaps.others.size(), 2u * 49u);
    for (double gap : gaps.firstOwn)
        EXPECT_NEAR(gap, 0.3, 1e-9);
    for (double gap : gaps.secondOwn)
        EXPECT_NEAR(gap, 0.2, 1e-9);
    int offsetBot = 0;
    for (double gap : gaps.others) {
        EXPECT_TRUE(std::abs(gap) < 1e-9 || std::abs(gap - 0.1) < 1e-9) << gap;
        offsetBot += gap > 0.05;
    }
    EXPECT_EQ(offsetBot, 49);

    const trace::ViewGaps sparse = trace::MeasureViewGaps(first, View(1, 0.5, 20.0, 0.0, 0.0));
    EXPECT_TRUE(sparse.others.empty()) << "frames 20 steps apart bracket nothing";
}

TEST(ViewGap, PairsTheClientsMatchesInTurn) {
    // Two matches each, the second elsewhere on the floors: steps that come again in the second
    // match must not be compared with the first match's.
    const auto twoMatches = [](trace::Trace a, const trace::Trace& b) {
        a.frames.insert(a.frames.end(), b.frames.begin(), b.frames.end());
        return a;
    };
    const trace::Trace first =
        twoMatches(View(0, 10.0, 1.0, 0.3, 0.0), View(0, 10.0, 1.0, 0.3, 0.0, 40.0));
    const trace::Trace second =
        twoMatches(View(1, 10.4, 1.1, 0.0, 0.0), View(1, 10.4, 1.1, 0.0, 0.0, 40.0));
    const trace::ViewGaps gaps = trace::MeasureViewGaps(first, second);
    ASSERT_EQ(gaps.firstOwn.size(), 2u * 49u);
    for (double gap : gaps.firstOwn)
        EXPECT_NEAR(gap, 0.3, 1e-9);
    for (double gap : gaps.others)
        EXPECT_NEAR(gap, 0.0, 1e-9);
}

TEST(TraceReport, GivesEachClientsFiguresInMillisecondsAndCentimetres) {
    trace::Trace first = View(0, 10.0, 1.0, 0.3, 0.0);
    trace::Trace second = View(1, 10.4, 1.1, -0.2, 0.1);
    first.roundTripsMs = {100.0, 110.0, 120.0};
    const std::vector<trace::TraceFrame> steered = SteeredCar(2, 1.0, 50);
    for (std::size_t k = 0; k < first.frames.size(); ++k) {
        first.frames[k].wall = steered[k].wall;
        first.frames[k].steer = steered[k].steer;
        first.frames[k].ownYaw = steered[k].ownYaw;
    }
    const std::string report = trace::TraceReport(first, second);
    EXPECT_NE(report.find("round trip, client 1: p50 110.0 ms, p99 119.8 ms (3 samples)"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("round trip, client 2: no samples"), std::string::npos) << report;
    EXPECT_NE(report.find("steering to screen, client 1: p50 33.3 ms, p99 33.3 ms"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("views disagree, client 1's car: p50 30.0 cm, p99 30.0 cm (49 samples)"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("views disagree, client 2's car: p50 20.0 cm"), std::string::npos)
        << report;
    EXPECT_NE(report.find("client 1: seat 0, 50 frames, 60.0 a second"), std::string::npos)
        << report;
}

}  // namespace
}  // namespace hexfall::test
