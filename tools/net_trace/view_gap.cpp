#include "tools/net_trace/view_gap.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace hexfall::net_trace {

namespace {

const CarSeen* FindCar(const TraceFrame& frame, int seat) {
    for (const CarSeen& car : frame.cars)
        if (car.seat == seat)
            return &car;
    return nullptr;
}

// The frames of each match in turn: the step starts again with every match. A drop of half a
// second of steps is far more than a client easing its clock ever steps back.
std::vector<std::vector<const TraceFrame*>> Matches(const Trace& trace) {
    constexpr double kNewMatchDrop = 25.0;
    std::vector<std::vector<const TraceFrame*>> matches;
    for (const TraceFrame& frame : trace.frames) {
        if (matches.empty() || frame.step < matches.back().back()->step - kNewMatchDrop)
            matches.emplace_back();
        matches.back().push_back(&frame);
    }
    return matches;
}

void AddMatch(const std::vector<const TraceFrame*>& first, std::vector<const TraceFrame*> second,
              double maxStepGap, ViewGaps& gaps) {
    // The second client's frames in the order of the step they show (a client that eases its
    // clock may show a step twice or step back a little).
    std::stable_sort(second.begin(), second.end(),
                     [](const TraceFrame* a, const TraceFrame* b) { return a->step < b->step; });
    const int secondOwn = second.front()->own;
    for (const TraceFrame* framePointer : first) {
        const TraceFrame& frame = *framePointer;
        const auto after =
            std::lower_bound(second.begin(), second.end(), frame.step,
                             [](const TraceFrame* f, double step) { return f->step < step; });
        if (after == second.end())
            continue;
        const TraceFrame& upper = **after;
        const TraceFrame& lower =
            upper.step == frame.step || after == second.begin() ? upper : **std::prev(after);
        if (frame.step < lower.step || upper.step - lower.step > maxStepGap)
            continue;
        const double span = upper.step - lower.step;
        const double t = span > 0.0 ? (frame.step - lower.step) / span : 0.0;
        for (const CarSeen& car : frame.cars) {
            const CarSeen* a = FindCar(lower, car.seat);
            const CarSeen* b = FindCar(upper, car.seat);
            if (!a || !b)
                continue;
            const double dx = a->x + (b->x - a->x) * t - car.x;
            const double dy = a->y + (b->y - a->y) * t - car.y;
            const double dz = a->z + (b->z - a->z) * t - car.z;
            const double gap = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (car.seat == frame.own)
                gaps.firstOwn.push_back(gap);
            else if (car.seat == secondOwn)
                gaps.secondOwn.push_back(gap);
            else
                gaps.others.push_back(gap);
        }
    }
}

}  // namespace

ViewGaps MeasureViewGaps(const Trace& first, const Trace& second, double maxStepGap) {
    ViewGaps gaps;
    const auto firstMatches = Matches(first);
    const auto secondMatches = Matches(second);
    for (std::size_t i = 0; i < std::min(firstMatches.size(), secondMatches.size()); ++i)
        AddMatch(firstMatches[i], secondMatches[i], maxStepGap, gaps);
    return gaps;
}

}  // namespace hexfall::net_trace
