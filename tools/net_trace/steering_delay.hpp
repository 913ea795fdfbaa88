#pragma once

#include <cstddef>
#include <vector>

#include "tools/net_trace/trace.hpp"

namespace hexfall::net_trace {

struct SteeringDelaySettings {
    /// A change of the hands' steering from one frame to the next that is measured (of -1 ... 1).
    double minSteerChange = 0.25;
    /// The change of the drawn yaw in one physics step, towards the new steering, that counts as
    /// the car answering (degrees, against the last step before the hands moved).
    double minYawStepChange = 0.05;
    /// No turn drawn for this long before the hands moved: the car was going straight (seconds).
    double straightAfter = 0.1;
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
/// yaw a positive steering turns is read from the trace itself (steering against yaw change).
///
/// The car turns only in physics steps, and a frame without one draws the yaw of the frame
/// before, so a frame whose yaw did not move is taken as "not turning" only when the frame after
/// it did not move either (a stop of the turn is then seen up to a frame late). That needs at
/// least one frame per physics step, as the clients draw (60 frames a second, 50 steps).
[[nodiscard]] SteeringDelays MeasureSteeringDelays(const std::vector<TraceFrame>& frames,
                                                   const SteeringDelaySettings& settings = {});

}  // namespace hexfall::net_trace
