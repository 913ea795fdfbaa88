#pragma once

#include <string>

#include "tools/net_trace/trace.hpp"

namespace hexfall::net_trace {

/// The lossy-link figures of two clients' traces of one match, as lines of text: each client's
/// frame rate, round trip and steering-to-screen delay, then how far apart the two drew each
/// car (their own cars and the rest apart).
[[nodiscard]] std::string TraceReport(const Trace& first, const Trace& second);

}  // namespace hexfall::net_trace
