#pragma once

#include <vector>

#include "tools/net_trace/trace.hpp"

namespace hexfall::net_trace {

/// How far apart two clients drew the same car at the same server step, metres, one sample per
/// car per frame of the first client that the second client's frames bracket.
struct ViewGaps {
    std::vector<double> firstOwn;   ///< the first client's own car
    std::vector<double> secondOwn;  ///< the second client's own car
    std::vector<double> others;     ///< every other car (the bots)
};

/// For each frame of `first`, the second client's view at the same step is interpolated
/// between its two frames around that step, when they are at most `maxStepGap` steps apart
/// (further apart, the second client was not drawing then). A trace of several matches is
/// split where the step starts again, and the clients' matches are paired in order.
[[nodiscard]] ViewGaps MeasureViewGaps(const Trace& first, const Trace& second,
                                       double maxStepGap = 10.0);

}  // namespace hexfall::net_trace
