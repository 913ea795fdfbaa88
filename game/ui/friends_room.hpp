#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/subsystem.hpp"

namespace vinto::game::Ui {

/// What "Play with friends" asks of the program around the game, which owns the processes and
/// the network session: to serve a room on this machine and join it as its host, to join a
/// friend's room, and what the room joined looks like. The program adds one as a subsystem; a
/// game without one (a test, say) has no "Play with friends" button.
class FriendsRoom : public engine::Subsystem {
  public:
    /// A room this machine serves: the port it listens on and the addresses friends can use.
    struct HostedRoom {
        std::uint16_t port = 0;
        /// This machine's IPv4 addresses other than loopback; empty when it has none.
        std::vector<std::string> addresses;
    };

    /// Starts a room server on this machine and joins it as its host; the room is Hosted()
    /// from then on. Throws std::runtime_error saying why when the server does not start.
    virtual void Host() = 0;
    /// Joins the room at `address` ("HOST" or "HOST:PORT"). Throws std::invalid_argument,
    /// saying why, for text that is not an address to join.
    virtual void Join(const std::string& address) = 0;
    /// The room this machine serves, or nullptr.
    [[nodiscard]] virtual const HostedRoom* Hosted() const = 0;

    /// Whether a room is joined (connecting, waiting or playing).
    [[nodiscard]] virtual bool InRoom() const = 0;
    /// Whether the room was welcomed in and the match has not started yet.
    [[nodiscard]] virtual bool Waiting() const = 0;
    /// Whether this game may start the room's match.
    [[nodiscard]] virtual bool IsHost() const = 0;
    /// The nicknames of the people seated in the room, in seat order (bots left out).
    [[nodiscard]] virtual std::vector<std::string> People() const = 0;
    /// How many seats bots keep in the room so far.
    [[nodiscard]] virtual int Bots() const = 0;
    /// The host's Play: starts the match now.
    virtual void RequestStart() = 0;
    /// Leaves the room (or calls off joining it); OnEnded follows, with no message.
    virtual void Leave() = 0;

    /// Raised when the people seated change, or the room's state does.
    engine::Event<> OnRosterChanged;
    /// Raised once when the room is left for good, with the message to show (a refusal, the
    /// server gone away).
    engine::Event<const std::string&> OnEnded;

    /// While the room waits for its match, puts the waiting window in the main menu's place (a
    /// room joined from the menu, or at start-up, or back between matches). Shows the message
    /// of a room that ended in a warning window over the main menu: at once
    /// when the room was still waiting (the menu comes back), once the menu is back when it
    /// ended in the middle of a match (whose scene goes first).
    void EndFrame() override;

  protected:
    /// The room is over: raises OnEnded and keeps `message` for the warning window.
    void End(const std::string& message);

  private:
    std::string _endedMessage;
};

/// The addresses friends join a hosted room at, "192.168.1.20:40123, 10.0.0.5:40123"; empty
/// when this machine has no address but loopback.
std::string JoinAddresses(const FriendsRoom::HostedRoom& room);
/// The line telling the host where friends join: `key` (with "%addresses%" and "%port%") when
/// there are addresses, else that only this machine can join.
std::string JoinAddressesText(const FriendsRoom::HostedRoom& room, const std::string& key);

}  // namespace vinto::game::Ui
