#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "game/net/messages.hpp"

namespace vinto::game::net {

/// What became of the packets of one peer.
struct PeerTally {
    std::uint64_t accepted = 0;
    std::uint64_t oversized = 0;    ///< larger than any packet of the game
    std::uint64_t tooFrequent = 0;  ///< past the peer's packet budget
    std::uint64_t garbage = 0;      ///< not a message of this protocol
    std::uint64_t replayed = 0;     ///< a drive step not newer than one already taken
    [[nodiscard]] std::uint64_t Dropped() const {
        return oversized + tooFrequent + garbage + replayed;
    }
};

/// The door every packet of an untrusted peer goes through: it is measured, budgeted, decoded
/// with bounds and, for drive steps, checked to be newer than the last one taken; whatever
/// fails is dropped and counted, never acted on. The budget is a bucket of `burst` packets
/// refilled at `packetsPerSecond`: a client sends one drive step per physics step (50 a
/// second) and little else, so the default leaves room for a lossy link's bursts and none for
/// a flood. One per peer; main thread.
class PeerGuard {
  public:
    explicit PeerGuard(double packetsPerSecond = 150.0, double burst = 75.0);

    /// The message in `packet`, which arrived at `nowSeconds` (any steady clock), or none when
    /// it is dropped.
    [[nodiscard]] std::optional<Message> Admit(std::span<const std::uint8_t> packet,
                                               double nowSeconds);
    [[nodiscard]] const PeerTally& Tally() const { return _tally; }

  private:
    [[nodiscard]] bool Spend(double nowSeconds);

    double _rate;
    double _burst;
    double _tokens;
    std::optional<double> _lastRefill;
    std::optional<std::uint32_t> _lastStep;
    PeerTally _tally;
};

}  // namespace vinto::game::net
