/*
 * Datagrams pass from Offer, which decides loss, room and due time at once, into a map sorted by
 * due time, from whose front TakeDue and NextDue read. Delay counters are updated on entry, the
 * released count on exit.
 */
#include "tools/net_relay/lossy_path.hpp"

#include <algorithm>

namespace hexfall::net_relay {

LossyPath::LossyPath(const LinkSettings& settings, std::uint64_t seed)
    : _settings(settings), _random(seed) {
    _settings.delay = std::max(_settings.delay, std::chrono::microseconds{0});
    // Jitter may not exceed the delay, or a datagram could be due before it was sent: 5 ms with
    // jitter 10 becomes 5 with 5.
    _settings.jitter = std::clamp(_settings.jitter, std::chrono::microseconds{0}, _settings.delay);
    _settings.loss = std::clamp(_settings.loss, 0.0, 1.0);
}

double LossyPath::Unit() {
    // Keeps the top 53 bits, as many as a double holds exactly, so the result stays below 1.
    return static_cast<double>(_random() >> 11) * 0x1.0p-53;
}

bool LossyPath::Offer(TimePoint now, std::string datagram) {
    ++_counters.offered;
    // Both draws are made for every datagram, so one setting's change does not shift the other's
    // sequence: the same seed loses the same datagrams whatever the delay.
    const bool lost = Unit() < _settings.loss;
    const double spread = Unit() * 2.0 - 1.0;
    if (lost) {
        ++_counters.lost;
        return false;
    }
    if (_waiting.size() >= _settings.capacity) {
        ++_counters.overflowed;
        return false;
    }
    const auto jitter = std::chrono::microseconds{
        static_cast<std::int64_t>(spread * static_cast<double>(_settings.jitter.count()))};
    TimePoint due = now + _settings.delay + jitter;
    if (_settings.keepOrder)
        due = std::max(due, _lastDue);
    _lastDue = std::max(_lastDue, due);
    const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(due - now);
    _counters.shortestDelay = std::min(_counters.shortestDelay, delay);
    _counters.longestDelay = std::max(_counters.longestDelay, delay);
    _counters.totalDelay += delay;
    // The sequence number keeps keys unique, so datagrams due together are all stored.
    _waiting.emplace(std::make_pair(due, _sequence++), std::move(datagram));
    return true;
}

void LossyPath::TakeDue(TimePoint now, std::vector<std::string>& out) {
    auto it = _waiting.begin();
    while (it != _waiting.end() && it->first.first <= now) {
        out.push_back(std::move(it->second));
        it = _waiting.erase(it);
        ++_counters.released;
    }
}

std::optional<TimePoint> LossyPath::NextDue() const {
    if (_waiting.empty())
        return std::nullopt;
    return _waiting.begin()->first.first;
}

}  // namespace hexfall::net_relay
