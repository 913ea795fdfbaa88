/*
 * Filters one peer's packets through size, budget, decoding and step order, in that order. The
 * first check to fail counts the packet under its own reason and returns none. Budget, newest step
 * and tally carry over between calls.
 */
#include "game/net/peer_guard.hpp"

#include <algorithm>

namespace vinto::game::net {

PeerGuard::PeerGuard(double packetsPerSecond, double burst)
    : _rate(packetsPerSecond), _burst(burst), _tokens(burst) {}

bool PeerGuard::Spend(double nowSeconds) {
    if (_lastRefill && nowSeconds > *_lastRefill)
        _tokens = std::min(_burst, _tokens + (nowSeconds - *_lastRefill) * _rate);
    // At 150 a second, 0.1 s adds 15 tokens, up to the burst. A time that stands still or goes
    // back adds none and keeps the refill time.
    if (!_lastRefill || nowSeconds > *_lastRefill)
        _lastRefill = nowSeconds;
    if (_tokens < 1.0)
        return false;
    _tokens -= 1.0;
    return true;
}

std::optional<Message> PeerGuard::Admit(std::span<const std::uint8_t> packet, double nowSeconds) {
    if (packet.size() > kMaxPacketBytes) {
        ++_tally.oversized;
        return std::nullopt;
    }
    // The budget is spent before decoding: a flood costs no more than counting it.
    if (!Spend(nowSeconds)) {
        ++_tally.tooFrequent;
        return std::nullopt;
    }
    std::optional<Message> message = Decode(packet);
    if (!message) {
        ++_tally.garbage;
        return std::nullopt;
    }
    if (const auto* step = std::get_if<DriveStep>(&*message)) {
        // Gaps pass: after step 7, 9 is taken and a late 8 dropped.
        if (_lastStep && step->step <= *_lastStep) {
            ++_tally.replayed;
            return std::nullopt;
        }
        _lastStep = step->step;
    }
    ++_tally.accepted;
    return message;
}

}  // namespace vinto::game::net
