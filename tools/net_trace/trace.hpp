#pragma once

#include <cstddef>
#include <istream>
#include <vector>

namespace hexfall::net_trace {

/// One car as a client drew it (metres).
struct CarSeen {
    int seat = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

/// One frame of a client's trace: what it showed, and the hands it read.
struct TraceFrame {
    double wall = 0.0;    ///< steady clock, seconds (the same clock for every process here)
    double step = 0.0;    ///< the server's physics step this frame shows, fractional
    int own = -1;         ///< the client's own seat
    double steer = 0.0;   ///< the own hands' steering, -1 ... 1
    double ownYaw = 0.0;  ///< the own car's yaw as drawn, degrees
    std::vector<CarSeen> cars;
};

struct Trace {
    std::vector<TraceFrame> frames;
    std::vector<double> roundTripsMs;
    /// Lines that were neither a frame nor a round trip (cut off at a crash, say).
    std::size_t unreadLines = 0;
};

/// Reads a --net-trace file: one JSON object a line, a frame or {"rtt": ms}. Lines it cannot
/// read are counted, not fatal, so a trace cut short by a killed client still reads.
[[nodiscard]] Trace ReadTrace(std::istream& in);

}  // namespace hexfall::net_trace
