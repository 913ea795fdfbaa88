#include "tools/net_trace/view_gap.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace hexfall::net_trace {

namespace {

const CarSeen* FindCar(const TraceFrame& frame, int seat) {
    for (const CarSeen& car : frame.cars)
        if (car.seat == seat)
            return &car;
    return nullptr;
}

int OwnSeat(const Trace& trace) {
    return trace.frames.empty() ? -1 : trace.frames.front().own;
}

}  // namespace

ViewGaps MeasureViewGaps(const Trace& first, const Trace& second, double maxStepGap) {
    ViewGaps gaps;
    // The second client's frames in the order of the step they show (a client that eases its
    // clock may show a step twice or step back a little).
    std::vector<const TraceFrame*> byStep;
    for (const TraceFrame& frame : second.frames)
        byStep.push_back(&frame);
    std::stable_sort(byStep.begin(), byStep.end(),
                     [](const TraceFrame* a, const TraceFrame* b) { return a->step < b->step; });
    const int firstOwn = OwnSeat(first);
    const int secondOwn = OwnSeat(second);
    for (const TraceFrame& frame : first.frames) {
        const auto after =
            std::lower_bound(byStep.begin(), byStep.end(), frame.step,
                             [](const TraceFrame* f, double step) { return f->step < step; });
        if (after == byStep.end())
            continue;
        const TraceFrame& upper = **after;
        const TraceFrame& lower =
            upper.step == frame.step || after == byStep.begin() ? upper : **std::prev(after);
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
            if (car.seat == firstOwn)
                gaps.firstOwn.push_back(gap);
            else if (car.seat == secondOwn)
                gaps.secondOwn.push_back(gap);
            else
                gaps.others.push_back(gap);
        }
    }
    return gaps;
}

}  // namespace hexfall::net_trace
