#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/net/net_host.hpp"
#include "game/net/join_target.hpp"
#include "game/net/messages.hpp"
#include "game/net/room_recording.hpp"

namespace vinto::game::net {

/// This machine in a room on a server: it says who it is, keeps the roster, and hands on
/// whatever the server decides (a match set up, its phases, the tiles that crumble, the places,
/// the cars) to whoever builds and draws the match here. The network is serviced once a frame
/// (Update). The server's word is final: nothing here decides a fall or a place.
class ClientSession : public engine::Component {
  public:
    enum class State { Connecting, Waiting, Playing, Ended };

    engine::Event<> OnRosterChanged;
    /// The session is over, with a message to show: refused, the server went away, or left.
    engine::Event<const std::string&> OnEnded;
    engine::Event<const MatchBegin&> OnMatchBegin;
    engine::Event<const Phase&> OnPhase;
    engine::Event<const TilesCrumble&> OnTilesCrumble;
    engine::Event<const PlaceGiven&> OnPlaceGiven;
    engine::Event<const Snapshot&> OnSnapshot;

    /// Starts connecting to `target` and introduces this machine with `hello` (its version,
    /// build, nickname, skin; the target's token is put in). False with `why` when the
    /// connection cannot even begin; the session then ends with `why` at its next Service.
    bool Open(const JoinTarget& target, Hello hello, std::string& why);

    /// Plays `recording` back instead of a server: its packets come at their recorded times
    /// (of this engine's real-time clock, so a headless run plays as fast as it can), the own
    /// seat is only watched, and the session ends when the recording does.
    void Play(RoomRecording recording);
    /// Every packet the server sent, since Open, with its time: the room's recording.
    [[nodiscard]] const RoomRecording& Recorded() const { return _recorded; }

    [[nodiscard]] State GetState() const { return _state; }
    [[nodiscard]] const std::vector<RosterSeat>& Roster() const { return _roster.seats; }
    /// The server made this machine the host: it may start the match (RequestStart).
    [[nodiscard]] bool IsHost() const { return _host; }
    /// The host asks for the match to start now; from anybody else the server ignores it.
    void RequestStart();
    /// Numbers this machine's hands for one of its physics steps and sends them while a match
    /// is played (unreliable: the next one follows at once). The numbers run on across the
    /// room's matches: the server takes only steps newer than the last it took from this peer,
    /// so a match that counted from one again would have its steps dropped until it passed the
    /// one before. Returns the step as sent, as the server will drive it.
    DriveStep SendDrive(float throttle, float steering);
    /// Leaves the room (OnEnded follows with "you left the room").
    void Leave();

    /// The match this machine was last dealt into (none before the first).
    [[nodiscard]] const std::optional<MatchBegin>& Match() const { return _match; }
    /// The round trip to the server as the transport measures it (ms).
    [[nodiscard]] std::uint32_t RoundTripMs() const;
    /// The message the session ended with; empty while it runs.
    [[nodiscard]] const std::string& EndMessage() const { return _endMessage; }
    /// Whether it ended because this machine left, rather than being refused or losing the server.
    [[nodiscard]] bool LeftByItself() const { return _leftByItself; }

    /// Takes what the network brought (at most `waitMs` of waiting).
    void Service(std::uint32_t waitMs = 0);
    void Update() override { Service(); }
    void OnDestroy() override;

  private:
    void OnMessage(Message message);
    void PlayDue();
    [[nodiscard]] double Clock() const;
    void End(const std::string& message);
    void Send(const Message& message, engine::net::Delivery delivery);

    std::unique_ptr<engine::net::NetHost> _net;
    std::optional<engine::net::PeerId> _server;
    JoinTarget _target;
    Hello _hello;
    State _state = State::Ended;
    net::Roster _roster;
    bool _host = false;
    std::optional<MatchBegin> _match;
    std::string _endMessage;
    bool _leftByItself = false;
    std::optional<std::string> _endPending;
    RoomRecording _recorded;
    std::size_t _recordedBytes = 0;
    double _startedAt = 0.0;
    std::optional<RoomRecording> _playing;
    std::size_t _played = 0;
    std::uint32_t _driveStep = 0;  // the last drive step numbered, over every match
};

/// What a refusal says, as the game prints it: "the server refused: the room is full (server
/// protocol 2 build B, ours 2 build B')".
[[nodiscard]] std::string RefusalText(const Refused& refused, const Hello& ours);

}  // namespace vinto::game::net
