#include "tools/net_trace/steering_delay.hpp"

#include <cmath>

namespace hexfall::net_trace {

namespace {

// turned[k]: the drawn yaw's change from frame k - 1 to frame k, degrees (0 for k = 0).
std::vector<double> YawChanges(const std::vector<TraceFrame>& frames) {
    std::vector<double> turned(frames.size(), 0.0);
    for (std::size_t k = 1; k < frames.size(); ++k)
        turned[k] = std::remainder(frames[k].ownYaw - frames[k - 1].ownYaw, 360.0);
    return turned;
}

// +1 when a positive steering turns the yaw up, -1 when down.
double TurnSign(const std::vector<TraceFrame>& frames, const std::vector<double>& turned) {
    double sum = 0.0;
    for (std::size_t k = 1; k < frames.size(); ++k)
        sum += frames[k].steer * turned[k];
    return sum < 0.0 ? -1.0 : 1.0;
}

}  // namespace

SteeringDelays MeasureSteeringDelays(const std::vector<TraceFrame>& frames,
                                     const SteeringDelaySettings& settings) {
    SteeringDelays result;
    const std::vector<double> turned = YawChanges(frames);
    const double sign = TurnSign(frames, turned);
    const auto moved = [&](std::size_t k) { return turned[k] != 0.0; };
    const auto handsMoved = [&](std::size_t k) {
        return std::abs(frames[k].steer - frames[k - 1].steer) >= settings.minSteerChange;
    };
    for (std::size_t k = 1; k < frames.size(); ++k) {
        if (!handsMoved(k))
            continue;
        const double towards = frames[k].steer > frames[k - 1].steer ? sign : -sign;
        // The last physics step's turn before the hands moved.
        double before = 0.0;
        for (std::size_t u = k - 1;
             u > 0 && frames[k].wall - frames[u].wall <= settings.straightAfter; --u) {
            if (moved(u)) {
                before = turned[u];
                break;
            }
        }
        bool settled = false;
        bool timedOut = false;
        for (std::size_t j = k; j < frames.size(); ++j) {
            const double waited = frames[j].wall - frames[k].wall;
            if (waited > settings.window) {
                timedOut = true;
                break;
            }
            if (j > k && handsMoved(j)) {
                ++result.superseded;
                settled = true;
                break;
            }
            // A frame tells the turn of a step when its yaw moved, or when it and the frame
            // before both did not (two frames without a move span a physics step).
            const bool showsAStep = moved(j) || (j > k && !moved(j - 1));
            if (showsAStep && towards * (turned[j] - before) >= settings.minYawStepChange) {
                result.seconds.push_back(waited);
                settled = true;
                break;
            }
        }
        // A change the trace ends too soon after is not counted either way.
        if (!settled && timedOut)
            ++result.unanswered;
    }
    return result;
}

}  // namespace hexfall::net_trace
