#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/net/messages.hpp"

namespace vinto::game::net {

/// A peer of the room's server (the transport's id for it).
using RoomPeer = std::uint32_t;

/// Whether `given` is the host's secret `secret`, in time that does not depend on where they
/// first differ (an empty secret never matches).
[[nodiscard]] bool IsHostToken(const std::string& given, const std::string& secret);

/// The people of one room and what they may do, with no transport or engine inside: who is let
/// in (the same protocol and build, while seats are free), who hosts (the one whose hello
/// carried the host's secret), who plays the current match and who waits for the next one.
/// The server feeds it hellos and departures and asks it before acting on a peer's request.
class Room {
  public:
    struct Person {
        RoomPeer peer = 0;
        std::string nickname;
        std::string skin;
        bool host = false;
        /// The seat of the current match, or -1 while waiting for the next one.
        int seat = -1;
    };

    /// A room of `seats` seats (at most kMaxSeats) for peers running `build`; `hostSecret`
    /// empty: nobody hosts, the room starts on its own.
    Room(std::string build, std::string hostSecret, std::size_t seats = kMaxSeats);

    /// The answer to `peer`'s first packet: a Welcome (the peer is in) or a Refused (it is not,
    /// and is told which versions met).
    [[nodiscard]] Message Join(RoomPeer peer, std::span<const std::uint8_t> hello);
    /// `peer` left (or was cut off); unknown peers are ignored.
    void Leave(RoomPeer peer);
    /// Whether `peer` may start the match now: only the host, only between matches.
    [[nodiscard]] bool MayStart(RoomPeer peer) const;

    /// The people in, in the order they came.
    [[nodiscard]] const std::vector<Person>& People() const { return _people; }
    [[nodiscard]] const Person* Find(RoomPeer peer) const;
    /// The seats before a match: the people, then bots up to `matchSize` seats.
    [[nodiscard]] Roster MakeRoster(std::size_t matchSize) const;

    /// A match begins: everybody in takes the seat of their place in People(); whoever comes
    /// later waits for the next match.
    void BeginMatch();
    void EndMatch();
    [[nodiscard]] bool Underway() const { return _underway; }
    /// The person seated at `seat` of the current match, if one still is.
    [[nodiscard]] const Person* AtSeat(int seat) const;
    [[nodiscard]] std::size_t Seats() const { return _seats; }
    [[nodiscard]] const std::string& Build() const { return _build; }

  private:
    Message Refuse(RefusalReason reason) const;

    std::string _build;
    std::string _hostSecret;
    std::size_t _seats;
    bool _underway = false;
    std::vector<Person> _people;
};

}  // namespace vinto::game::net
