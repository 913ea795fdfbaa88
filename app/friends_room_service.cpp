/*
 * Runs the life of one room at a time, from hosting or joining to its end. Host starts the server
 * process, waits for its port and joins it as a client, while Join connects to a typed address;
 * both hand the session to Adopt, which subscribes to its events. When the session ends,
 * OnSessionEnded drops it and stops the server. The queries answer from the session pointer, which
 * is null while no session is followed. EndFrame has to run each frame to pass on state changes
 * and the server's output.
 */
#include "app/friends_room_service.hpp"

#include <stdexcept>

#include "app/asset_location.hpp"
#include "app/host_token.hpp"
#include "app/lan_addresses.hpp"
#include "app/net_join.hpp"
#include "app/options.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/net/client_session.hpp"
#include "game/net/join_target.hpp"

namespace hexfall {
namespace {

using vinto::game::net::ClientSession;

// A server that has not bound its port by then is not going to.
constexpr std::chrono::seconds kServerStartTimeout{10};
// A room hosted from the menu lasts while its host stays in it (the server ends with the room):
// no count of matches ends it first.
constexpr const char* kHostedRoomMatches = "0";

}  // namespace

FriendsRoomService::FriendsRoomService(engine::Engine& engine, std::filesystem::path program,
                                       std::vector<std::string> serverArguments)
    : _engine(engine), _program(std::move(program)), _serverArguments(std::move(serverArguments)) {}

FriendsRoomService::~FriendsRoomService() {
    StopServer();
}

void FriendsRoomService::Host() {
    if (InRoom())
        return;
    const std::string token = NewHostToken();
    // Port 0 lets the system choose a free port, so the real number is known only once WaitForPort
    // returns it.
    std::vector<std::string> arguments{"--server",         "--port",    "0",
                                       "--host-token-env", "--matches", kHostedRoomMatches};
    arguments.insert(arguments.end(), _serverArguments.begin(), _serverArguments.end());
    // Held in a local until the port is known: if the wait throws, _server and _hosted stay unset.
    // The secret goes in the child's environment, not in its argument list.
    auto server = std::make_unique<ServerProcess>(
        _program, arguments,
        std::vector<std::string>{std::string(kHostTokenVariable) + "=" + token});
    const std::uint16_t port = server->WaitForPort(kServerStartTimeout);
    _server = std::move(server);
    _hosted = HostedRoom{port, LanAddresses()};
    engine::log::Info("hosting a room on UDP port " + std::to_string(port));
    vinto::game::net::JoinTarget target;
    target.host = "127.0.0.1";
    target.port = port;
    target.hostToken = token;
    try {
        Adopt(JoinRoom(_engine, target));
    } catch (...) {
        // A failed join leaves no session whose end would stop the server, so it is stopped here
        // before the error reaches the caller.
        StopServer();
        throw;
    }
}

void FriendsRoomService::Join(const std::string& address) {
    if (InRoom())
        return;
    std::string why;
    const auto target = vinto::game::net::ParseJoinTarget(address, why);
    if (!target)
        throw std::invalid_argument(why);
    Adopt(JoinRoom(_engine, *target));
}

void FriendsRoomService::Adopt(ClientSession& session) {
    _session = &session;
    // Counts the current state as already shown, so EndFrame speaks up only at the next change.
    _shownState = _session->GetState();
    _rosterSubscription = _session->OnRosterChanged.Subscribe([this] { OnRosterChanged.Invoke(); });
    _endedSubscription = _session->OnEnded.Subscribe(
        [this](const std::string& message) { OnSessionEnded(message); });
}

void FriendsRoomService::OnSessionEnded(const std::string& message) {
    // Read before _session is cleared below, since the message given to End depends on it.
    const bool left = _session->LeftByItself();
    _session->OnRosterChanged.Unsubscribe(_rosterSubscription);
    _session->OnEnded.Unsubscribe(_endedSubscription);
    _session = nullptr;
    StopServer();
    // Leaving is the player's own doing: nothing to warn about.
    End(left ? std::string() : message);
}

// Does nothing without a server, so the destructor, a failed join and a session's end can all call
// it, whether the room was hosted or joined.
void FriendsRoomService::StopServer() {
    if (!_server)
        return;
    const int code = _server->Stop();
    engine::log::Info("the room's server ended (exit code " + std::to_string(code) + ")");
    _server.reset();
    _hosted.reset();
}

const FriendsRoomService::HostedRoom* FriendsRoomService::Hosted() const {
    return _hosted ? &*_hosted : nullptr;
}

bool FriendsRoomService::InRoom() const {
    // The pointer may still be set when the session has reached Ended, so the state is checked
    // too.
    return _session && _session->GetState() != ClientSession::State::Ended;
}

bool FriendsRoomService::Waiting() const {
    return _session && _session->GetState() == ClientSession::State::Waiting;
}

bool FriendsRoomService::IsHost() const {
    return _session && _session->IsHost();
}

std::vector<std::string> FriendsRoomService::People() const {
    std::vector<std::string> people;
    if (_session)
        for (const auto& seat : _session->Roster())
            if (seat.person)
                people.push_back(seat.nickname);
    return people;
}

// Counts the seats not held by a person: a roster of six with two people gives 4, and no session
// gives 0.
int FriendsRoomService::Bots() const {
    int bots = 0;
    if (_session)
        for (const auto& seat : _session->Roster())
            bots += seat.person ? 0 : 1;
    return bots;
}

void FriendsRoomService::RequestStart() {
    if (_session)
        _session->RequestStart();
}

void FriendsRoomService::Leave() {
    if (_session)
        _session->Leave();
}

void FriendsRoomService::EndFrame() {
    // Windows follow the room's state too (welcomed, playing), which may change without a
    // new roster.
    if (_session && _session->GetState() != _shownState) {
        _shownState = _session->GetState();
        OnRosterChanged.Invoke();
    }
    if (_server)
        for (const std::string& line : _server->Drain())
            engine::log::Debug("room server: " + line);
    FriendsRoom::EndFrame();
}

FriendsRoomService& InstallFriendsRoom(engine::Engine& engine, const Options& options) {
    std::vector<std::string> serverArguments{"--assets", options.assetDir.string(), "--data-dir",
                                             (options.dataDir / "room-server").string()};
    auto& room = engine.AddSubsystem(std::unique_ptr<vinto::game::Ui::FriendsRoom>(
        std::make_unique<FriendsRoomService>(engine, OwnExecutable(), std::move(serverArguments))));
    // The subsystem is registered under its base type FriendsRoom, so the reference comes back as
    // that. The cast holds because the object was created as a FriendsRoomService just above.
    return static_cast<FriendsRoomService&>(room);
}

}  // namespace hexfall
