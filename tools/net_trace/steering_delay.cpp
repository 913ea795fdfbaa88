#include "tools/net_trace/steering_delay.hpp"

#include <cmath>

namespace hexfall::net_trace {

namespace {

double WrapDegrees(double degrees) {
    return std::remainder(degrees, 360.0);
}

// rate[k]: the drawn yaw's change from frame k - 1 to frame k, degrees a second (0 for k = 0).
std::vector<double> YawRates(const std::vector<TraceFrame>& frames) {
    std::vector<double> rates(frames.size(), 0.0);
    for (std::size_t k = 1; k < frames.size(); ++k) {
        const double dt = frames[k].wall - frames[k - 1].wall;
        if (dt > 0.0)
            rates[k] = WrapDegrees(frames[k].ownYaw - frames[k - 1].ownYaw) / dt;
    }
    return rates;
}

// +1 when a positive steering turns the yaw up, -1 when down.
double TurnSign(const std::vector<TraceFrame>& frames, const std::vector<double>& rates) {
    double sum = 0.0;
    for (std::size_t k = 1; k < frames.size(); ++k)
        sum += frames[k - 1].steer * rates[k];
    return sum < 0.0 ? -1.0 : 1.0;
}

}  // namespace

SteeringDelays MeasureSteeringDelays(const std::vector<TraceFrame>& frames,
                                     const SteeringDelaySettings& settings) {
    SteeringDelays result;
    const std::vector<double> rates = YawRates(frames);
    const double sign = TurnSign(frames, rates);
    const auto changeAt = [&](std::size_t k) { return frames[k].steer - frames[k - 1].steer; };
    for (std::size_t k = 2; k < frames.size(); ++k) {
        const double change = changeAt(k);
        if (std::abs(change) < settings.minSteerChange)
            continue;
        const double towards = change > 0.0 ? sign : -sign;
        const double before = rates[k - 1];
        bool settled = false;
        bool timedOut = false;
        for (std::size_t j = k; j < frames.size(); ++j) {
            const double waited = frames[j].wall - frames[k].wall;
            if (waited > settings.window) {
                timedOut = true;
                break;
            }
            if (j > k && std::abs(changeAt(j)) >= settings.minSteerChange) {
                ++result.superseded;
                settled = true;
                break;
            }
            if (towards * (rates[j] - before) >= settings.minYawRateChange) {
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
