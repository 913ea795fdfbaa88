#include "game/net/client_session.hpp"

#include <utility>

#include "engine/core/engine.hpp"

namespace vinto::game::net {
namespace {

constexpr std::uint8_t kReliable = 0;
constexpr std::uint8_t kUnreliable = 1;
constexpr std::uint32_t kLeavingCode = 3;

const char* ReasonText(RefusalReason reason) {
    switch (reason) {
        case RefusalReason::OtherVersion:
            return "another version of the game";
        case RefusalReason::RoomFull:
            return "the room is full";
        case RefusalReason::MatchUnderway:
            return "a match is underway";
        case RefusalReason::Malformed:
            return "it could not read our hello";
    }
    return "no reason given";
}

}  // namespace

std::string RefusalText(const Refused& refused, const Hello& ours) {
    return std::string("the server refused: ") + ReasonText(refused.reason) + " (server protocol " +
           std::to_string(refused.protocol) + " build " + refused.build + ", ours " +
           std::to_string(ours.protocol) + " build " + ours.build + ")";
}

bool ClientSession::Open(const JoinTarget& target, Hello hello, std::string& why) {
    // A session that cannot begin ends at its first Service, so that whoever listens to
    // OnEnded from now on hears it.
    const auto fail = [&] {
        _net.reset();
        _state = State::Connecting;
        _endPending = why;
        return false;
    };
    engine::net::HostSettings settings;
    settings.maxPeers = 1;
    settings.channels = 2;
    settings.maxPacketBytes = kMaxPacketBytes;
    // A server that does not answer for this long is gone: say so within seconds.
    settings.peerTimeoutMs = 5000;
    _net = engine::net::NetHost::Client(settings, why);
    if (!_net)
        return fail();
    _target = target;
    _hello = std::move(hello);
    _hello.hostToken = target.hostToken;
    _server = _net->Connect(target.host, target.port, 0, why);
    if (!_server)
        return fail();
    _state = State::Connecting;
    _endMessage.clear();
    _leftByItself = false;
    _recorded = RoomRecording{};
    _recorded.build = _hello.build;
    _recordedBytes = 0;
    _startedAt = Clock();
    return true;
}

void ClientSession::Play(RoomRecording recording) {
    _net.reset();
    _server.reset();
    _playing = std::move(recording);
    _played = 0;
    _state = State::Connecting;
    _startedAt = Clock();
}

double ClientSession::Clock() const {
    return GetEngine().GetTime().realtimeSinceStartup;
}

void ClientSession::PlayDue() {
    const double now = Clock() - _startedAt;
    while (_state != State::Ended && _played < _playing->entries.size() &&
           _playing->entries[_played].at <= now) {
        if (auto message = Decode(_playing->entries[_played].packet))
            OnMessage(std::move(*message));
        ++_played;
    }
    if (_played >= _playing->entries.size()) {
        _leftByItself = true;
        End("the recording is over");
    }
}

void ClientSession::Send(const Message& message, engine::net::Delivery delivery) {
    if (!_net || !_server)
        return;
    const auto bytes = Encode(message);
    _net->Send(*_server, delivery == engine::net::Delivery::Reliable ? kReliable : kUnreliable,
               bytes, delivery);
}

void ClientSession::RequestStart() {
    if (_state == State::Waiting && _host)
        Send(StartRequest{}, engine::net::Delivery::Reliable);
}

DriveStep ClientSession::SendDrive(float throttle, float steering) {
    const DriveStep step = DriveStep::From(++_driveStep, throttle, steering);
    if (_state == State::Playing)
        Send(step, engine::net::Delivery::Unreliable);
    return step;
}

void ClientSession::Leave() {
    if (_state == State::Ended)
        return;
    if (_net && _server) {
        _net->Disconnect(*_server, kLeavingCode);
        _net->Flush();
    }
    _leftByItself = true;
    End("you left the room");
}

std::uint32_t ClientSession::RoundTripMs() const {
    return _net && _server ? _net->RoundTripMs(*_server) : 0;
}

void ClientSession::End(const std::string& message) {
    if (_state == State::Ended)
        return;
    _state = State::Ended;
    _endMessage = message;
    OnEnded.Invoke(_endMessage);
}

void ClientSession::Service(std::uint32_t waitMs) {
    if (_endPending) {
        End(*std::exchange(_endPending, std::nullopt));
        return;
    }
    if (_playing) {
        PlayDue();
        return;
    }
    if (!_net)
        return;
    for (const engine::net::NetEvent& event : _net->Service(waitMs)) {
        if (_state == State::Ended)
            break;
        switch (event.kind) {
            case engine::net::NetEvent::Kind::Connected:
                Send(_hello, engine::net::Delivery::Reliable);
                break;
            case engine::net::NetEvent::Kind::Received:
                // A server is trusted no more than a peer: whatever does not decode is dropped.
                if (auto message = Decode(event.data)) {
                    if (_recordedBytes + event.data.size() <= kMaxRoomRecordingBytes) {
                        _recordedBytes += event.data.size();
                        _recorded.entries.push_back({Clock() - _startedAt, event.data});
                    }
                    OnMessage(std::move(*message));
                }
                break;
            case engine::net::NetEvent::Kind::Disconnected:
                _server.reset();
                End(_state == State::Connecting
                        ? "no answer from the server at " + _target.host + ":" +
                              std::to_string(_target.port)
                        : std::string("the server went away; the match ended"));
                break;
        }
    }
}

void ClientSession::OnMessage(Message message) {
    if (const auto* refused = std::get_if<Refused>(&message)) {
        End(RefusalText(*refused, _hello));
        return;
    }
    if (const auto* welcome = std::get_if<Welcome>(&message)) {
        _host = welcome->host;
        if (_state == State::Connecting)
            _state = State::Waiting;
        return;
    }
    if (_state == State::Connecting)
        return;  // nothing counts before the welcome
    if (const auto* roster = std::get_if<net::Roster>(&message)) {
        _roster = *roster;
        OnRosterChanged.Invoke();
    } else if (auto* begin = std::get_if<MatchBegin>(&message)) {
        _match = *begin;
        if (_playing)
            _match->ownSeat = kNoSeat;  // a replay is watched; nobody drives here
        _state = State::Playing;
        OnMatchBegin.Invoke(*_match);
    } else if (const auto* phase = std::get_if<Phase>(&message)) {
        OnPhase.Invoke(*phase);
    } else if (const auto* crumble = std::get_if<TilesCrumble>(&message)) {
        OnTilesCrumble.Invoke(*crumble);
    } else if (const auto* place = std::get_if<PlaceGiven>(&message)) {
        OnPlaceGiven.Invoke(*place);
        if (place->place == 0)
            _state = State::Waiting;
    } else if (const auto* snapshot = std::get_if<Snapshot>(&message)) {
        if (_state == State::Playing)
            OnSnapshot.Invoke(*snapshot);
    }
}

void ClientSession::OnDestroy() {
    if (_state != State::Ended && _net && _server) {
        _net->Disconnect(*_server, kLeavingCode);
        _net->Flush();
    }
    _state = State::Ended;
}

}  // namespace vinto::game::net
