/*
 * Sorts its own copy of the values and interpolates between the two around a fractional rank.
 */
#include "tools/net_trace/percentile.hpp"

#include <algorithm>
#include <cmath>

namespace hexfall::net_trace {

std::optional<double> Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    // For 10, 20, 30, 40 and p = 50 the rank is 1.5, giving 25.
    const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    const double t = rank - static_cast<double>(below);
    return values[below] + (values[above] - values[below]) * t;
}

}  // namespace hexfall::net_trace
