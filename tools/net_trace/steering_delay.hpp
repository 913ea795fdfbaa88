#pragma once

#include <cstddef>
#include <vector>

#include "tools/net_trace/trace.hpp"

namespace hexfall::net_trace {

struct SteeringDelaySettings {
    /// A change of the hands' steering from one frame to the next that is measured (of -1 ... 1).
    double minSteerChange = 0.25;
    /// The change of the drawn yaw rate, towards the new steering, that counts as the car
    /// answering (degrees a second, against the rate just before the hands moved).
    double minYawRateChange = 5.0;
    /// A change not answered within this many seconds counts as unanswered (the car in the
    /// air, out, or not yet allowed to move).
    double window = 0.5;
};

struct SteeringDelays {
    /// From the frame that read the new steering to the first frame that draws the own car
    /// turning the new way, seconds; 0 when that is the same frame.
    std::vector<double> seconds;
    std::size_t unanswered = 0;
    /// Changes followed by another one before the car answered: not counted either way.
    std::size_t superseded = 0;
};

/// How long the own car takes to answer the hands on this client's screen. Which way of the
/// yaw a positive steering turns is read from the trace itself (steering against yaw rate).
[[nodiscard]] SteeringDelays MeasureSteeringDelays(const std::vector<TraceFrame>& frames,
                                                   const SteeringDelaySettings& settings = {});

}  // namespace hexfall::net_trace
