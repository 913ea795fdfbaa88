#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/net/net_host.hpp"
#include "game/net/messages.hpp"
#include "game/net/peer_guard.hpp"
#include "game/net/room.hpp"

namespace engine {
class Engine;
}
namespace DefaultNamespace {
class SampleSceneManager;
}

namespace hexfall {

/// What the server was asked to do.
struct RoomServerSettings {
    /// Without a host: start a match once this many people are in (0: only the wait).
    int players = 0;
    /// Matches to play before Done() (0: no limit).
    int matches = 1;
    /// Real seconds after the first person of a waiting room came before its match starts.
    double startAfter = 20.0;
    /// Real seconds a decided match stays on before the next is set up.
    double winnerHold = 2.0;
    /// The host's secret (empty: nobody hosts). A room with a host starts only on its Play.
    std::string hostToken;
};

/// Measured over the matches played: what one room costs.
struct RoomCost {
    double matchSeconds = 0.0;  ///< game seconds from each countdown to its decision
    double cpuSeconds = 0.0;    ///< the process's CPU time over the same spans
    double bytesIn = 0.0;       ///< bytes per client over the same spans, ENet's headers included
    double bytesOut = 0.0;
};

/// One room on a booted, headless game: the match director plays bots-only matches held for
/// the room (SampleSceneManager::HoldForRoom), people take the first seats, driven from their
/// drive steps (RemoteDrive) and by their character's bot whenever those stop coming, and bots
/// fill the rest. Everything the match decides (its set-up, the phases, each tile that starts
/// crumbling, each place) goes to every person as it happens, the cars twenty times a second.
/// Call AfterTick after every engine tick; it services the network too.
class RoomServer {
  public:
    RoomServer(engine::Engine& engine, engine::net::NetHost& host, RoomServerSettings settings);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    /// Takes what the network brought, waiting for it at most `waitMs`.
    void Service(std::uint32_t waitMs);
    void AfterTick();
    /// Says goodbye to every peer (a moment at most) before the process ends.
    void Close();
    [[nodiscard]] bool Done() const {
        return _settings.matches > 0 && _played >= _settings.matches;
    }
    [[nodiscard]] const RoomCost& Cost() const { return _cost; }
    /// Packets dropped by the peers' guards so far, over every peer.
    [[nodiscard]] std::uint64_t Dropped() const { return _dropped; }

  private:
    enum class Stage { Waiting, Gathering, Underway, Decided };
    struct Peer {
        vinto::game::net::PeerGuard guard;
        double connectedAt = 0.0;
        bool joined = false;
        bool refused = false;
    };
    struct SeatState {
        bool adopted = false;
        vinto::game::net::Pilot pilot = vinto::game::net::Pilot::EasyBot;
        std::optional<engine::net::PeerId> person;
    };

    void OnReceived(engine::net::PeerId peer, const std::vector<std::uint8_t>& data);
    void OnDisconnected(engine::net::PeerId peer);
    void SendTo(engine::net::PeerId peer, const vinto::game::net::Message& message,
                engine::net::Delivery delivery = engine::net::Delivery::Reliable);
    void SendToMatch(const vinto::game::net::Message& message);
    void SendRoster();

    void HookDirector(DefaultNamespace::SampleSceneManager& director);
    [[nodiscard]] bool ShouldStart(double now) const;
    void StartMatch(DefaultNamespace::SampleSceneManager& director);
    void AdoptSeats(DefaultNamespace::SampleSceneManager& director);
    void BeginPlay(DefaultNamespace::SampleSceneManager& director);
    void HandWheels(DefaultNamespace::SampleSceneManager& director);
    void SendCrumbling();
    void SendSnapshot(DefaultNamespace::SampleSceneManager& director);
    void OnPlace(int seat, int place, bool standing, double time);
    [[nodiscard]] std::uint32_t Step() const;
    [[nodiscard]] double Now() const;

    engine::Engine& _engine;
    engine::net::NetHost& _host;
    RoomServerSettings _settings;
    vinto::game::net::Room _room;
    std::map<engine::net::PeerId, Peer> _peers;
    DefaultNamespace::SampleSceneManager* _director = nullptr;
    engine::SubscriptionId _placeSubscription = 0;
    engine::SubscriptionId _playSubscription = 0;
    engine::SubscriptionId _loadSubscription = 0;
    /// Frames until the director has set the loaded scene's match up (-1: a load is coming).
    int _readyIn = -1;
    Stage _stage = Stage::Waiting;
    std::optional<double> _firstCameAt;
    bool _startAsked = false;
    std::vector<SeatState> _seatStates;
    vinto::game::net::MatchBegin _begin;
    std::uint64_t _stepAtBegin = 0;
    std::set<std::pair<int, int>> _crumbling;  // (floor, cell) already sent this match
    int _frame = 0;
    int _played = 0;
    double _decidedAt = 0.0;
    double _countdownAt = 0.0;
    double _cpuAtBegin = 0.0;
    std::uint64_t _inAtBegin = 0;
    std::uint64_t _outAtBegin = 0;
    std::uint64_t _dropped = 0;
    RoomCost _cost;
};

/// `hexfall --server`: a headless room on a UDP port, until its matches are played or it is
/// told to stop; the first line on stdout names the port.
struct Options;
int RunServer(const Options& options);

}  // namespace hexfall
