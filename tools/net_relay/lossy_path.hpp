#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace hexfall::net_relay {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

/// What one direction of the simulated link does to each datagram.
struct LinkSettings {
    /// Mean one-way delay; 50 ms for a 100 ms round trip.
    std::chrono::microseconds delay{50'000};
    /// Each datagram's delay is drawn uniformly from delay - jitter ... delay + jitter.
    std::chrono::microseconds jitter{10'000};
    /// Chance that a datagram is lost, 0 ... 1, each one on its own.
    double loss = 0.02;
    /// True: a datagram never overtakes one sent before it in the same direction (its release is
    /// held back behind the earlier one's, as on a path with one queue). False: jitter reorders.
    bool keepOrder = true;
    /// Datagrams that may wait in this direction at once; past that new ones are dropped.
    std::size_t capacity = 4096;
};

/// Counts of one direction, since the path was made.
struct PathCounters {
    std::uint64_t offered = 0;     ///< datagrams handed to the link
    std::uint64_t lost = 0;        ///< dropped by the loss draw
    std::uint64_t overflowed = 0;  ///< dropped because the link was full
    std::uint64_t released = 0;    ///< handed on after their delay
    /// The delays given to the datagrams taken (lost and overflowed ones have none).
    std::chrono::microseconds shortestDelay = std::chrono::microseconds::max();
    std::chrono::microseconds longestDelay{0};
    std::chrono::microseconds totalDelay{0};
};

/// One direction of a delaying, lossy link. Time is always passed in, never read, so the same
/// seed and the same calls give the same losses and delays (and tests need no real clock).
/// Not thread-safe.
class LossyPath {
  public:
    LossyPath(const LinkSettings& settings, std::uint64_t seed);

    /// Takes a datagram sent at `now`; false when it is lost or the link is full.
    bool Offer(TimePoint now, std::string datagram);
    /// Hands every datagram due by `now` to `out` (appended), earliest due first; datagrams due
    /// at the same moment leave in the order they came.
    void TakeDue(TimePoint now, std::vector<std::string>& out);
    /// When the next datagram is due; none while the link is empty.
    [[nodiscard]] std::optional<TimePoint> NextDue() const;
    [[nodiscard]] std::size_t Waiting() const { return _waiting.size(); }
    [[nodiscard]] const PathCounters& Counters() const { return _counters; }

  private:
    /// A uniform draw in [0, 1) from the raw 64-bit stream, the same on every standard library.
    double Unit();

    LinkSettings _settings;
    std::mt19937_64 _random;
    std::map<std::pair<TimePoint, std::uint64_t>, std::string> _waiting;
    std::uint64_t _sequence = 0;
    TimePoint _lastDue{};
    PathCounters _counters;
};

}  // namespace hexfall::net_relay
