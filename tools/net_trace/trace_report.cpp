/*
 * Builds the text report by measuring both traces and turning each set of samples into a median
 * and a 99th percentile. FrameLine and SteeringLine each handle one client, while the view gaps
 * need both traces together. Steering delays and gaps stay in seconds and metres until Spread
 * scales them to ms and cm.
 */
#include "tools/net_trace/trace_report.hpp"

#include <cstdio>
#include <vector>

#include "tools/net_trace/percentile.hpp"
#include "tools/net_trace/steering_delay.hpp"
#include "tools/net_trace/view_gap.hpp"

namespace hexfall::net_trace {

namespace {

// "p50 12.3 cm, p99 45.6 cm (812 samples)" of values scaled by `scale`.
std::string Spread(const std::vector<double>& values, double scale, const char* unit) {
    // Percentile returns no value for an empty list, so this return is what makes the dereferences
    // below valid.
    if (values.empty())
        return "no samples";
    std::vector<double> scaled;
    for (double value : values)
        scaled.push_back(value * scale);
    char text[128];
    std::snprintf(text, sizeof text, "p50 %.1f %s, p99 %.1f %s (%zu samples)",
                  *Percentile(scaled, 50.0), unit, *Percentile(scaled, 99.0), unit, values.size());
    return text;
}

std::string FrameLine(int client, const Trace& trace) {
    const auto& frames = trace.frames;
    // The rate counts the intervals between frames, not the frames: 121 frames over 2 s give 120 /
    // 2 = 60.0. One frame or none gives 0.0.
    const double seconds = frames.size() > 1 ? frames.back().wall - frames.front().wall : 0.0;
    char text[160];
    std::snprintf(
        text, sizeof text, "client %d: seat %d, %zu frames, %.1f a second, %zu unread lines\n",
        client, frames.empty() ? -1 : frames.front().own, frames.size(),
        seconds > 0.0 ? static_cast<double>(frames.size() - 1) / seconds : 0.0, trace.unreadLines);
    return text;
}

std::string SteeringLine(int client, const Trace& trace) {
    // Uses the default settings; the 0.5 s in the text below is fixed and must follow
    // SteeringDelaySettings::window if that changes.
    const SteeringDelays delays = MeasureSteeringDelays(trace.frames);
    return "steering to screen, client " + std::to_string(client) + ": " +
           Spread(delays.seconds, 1000.0, "ms") + ", " + std::to_string(delays.unanswered) +
           " changes unanswered in 0.5 s, " + std::to_string(delays.superseded) +
           " overtaken by the next\n";
}

}  // namespace

std::string TraceReport(const Trace& first, const Trace& second) {
    std::string report = FrameLine(1, first) + FrameLine(2, second);
    report += "round trip, client 1: " + Spread(first.roundTripsMs, 1.0, "ms") + "\n";
    report += "round trip, client 2: " + Spread(second.roundTripsMs, 1.0, "ms") + "\n";
    report += SteeringLine(1, first) + SteeringLine(2, second);
    const ViewGaps gaps = MeasureViewGaps(first, second);
    // Pooled from the raw samples, since percentiles of the three groups cannot be combined into
    // one for all cars.
    std::vector<double> every = gaps.firstOwn;
    every.insert(every.end(), gaps.secondOwn.begin(), gaps.secondOwn.end());
    every.insert(every.end(), gaps.others.begin(), gaps.others.end());
    report += "views disagree, client 1's car: " + Spread(gaps.firstOwn, 100.0, "cm") + "\n";
    report += "views disagree, client 2's car: " + Spread(gaps.secondOwn, 100.0, "cm") + "\n";
    report += "views disagree, the other cars: " + Spread(gaps.others, 100.0, "cm") + "\n";
    report += "views disagree, every car: " + Spread(every, 100.0, "cm") + "\n";
    return report;
}

}  // namespace hexfall::net_trace
