#pragma once

#include <optional>
#include <vector>

namespace hexfall::net_trace {

/// The p-th percentile (0 ... 100) of `values`, linear between the two nearest ranks; none for
/// no values.
[[nodiscard]] std::optional<double> Percentile(std::vector<double> values, double p);

}  // namespace hexfall::net_trace
