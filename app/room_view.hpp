#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/net/client_session.hpp"
#include "game/net/messages.hpp"

namespace DefaultNamespace {
class SampleSceneManager;
}
namespace vinto::game::Level {
class Level;
}

namespace hexfall {

class SentDrive;

/// A room's match as this machine shows it, from what its ClientSession hands on. Each match
/// begin reloads the scene with the server's seed and level (the director holds the match for
/// the room, as the server's does), then sets the seats up: the own car is simulated here, from
/// its own hands (the person's, or a bot's under --autoplay), each physics step's hands sent to
/// the server, and eased towards the server's state of it at the drive step the server acked;
/// every other car is drawn 100 ms in the past, between two snapshots, with no physics of its
/// own. Tiles crumble, and characters are out, only when the server says. Lives beside the
/// registry, on the session's object.
class RoomView : public engine::Component {
  public:
    engine::Ref<vinto::game::net::ClientSession> Session;
    /// The own car is driven by a bot (--autoplay) rather than by the person's controls.
    bool Autoplay = false;
    /// Where a line per frame of what is shown goes (--net-trace); empty writes none.
    std::string TraceFile;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// The current match's arena is built here and its cars are on the floor.
    [[nodiscard]] bool Built() const { return _begin && _built; }
    /// The car of `seat` as this machine shows it; none once it is out, or before Built().
    [[nodiscard]] engine::Object* SeatCar(std::size_t seat) const {
        return seat < _seats.size() ? _seats[seat].car.Get() : nullptr;
    }

  private:
    struct Seat {
        engine::Ref<engine::Object> car;
        std::deque<vinto::game::net::CarState> states;  // newest last
        std::deque<std::uint32_t> steps;                // each state's server step
        bool out = false;
    };

    void OnMatchBegin(const vinto::game::net::MatchBegin& begin);
    void OnPhase(const vinto::game::net::Phase& phase);
    void OnTiles(const vinto::game::net::TilesCrumble& crumble);
    void OnPlace(const vinto::game::net::PlaceGiven& place);
    void OnSnapshot(const vinto::game::net::Snapshot& snapshot);
    void BackToOwnGame();

    void Build(DefaultNamespace::SampleSceneManager& director);
    engine::Object* SpawnSeat(std::size_t seat, bool own);
    void KeepTilesForTheServer();
    void ApplyCrumbles();
    void DrawOthers();
    void CorrectOwn(const vinto::game::net::Snapshot& snapshot);
    void HoldOwnAboveWater();
    void Trace();
    void PressOnWhenAutoplayed();

    std::vector<engine::SubscriptionId> _subscriptions;
    engine::SubscriptionId _loadSubscription = 0;
    std::optional<vinto::game::net::MatchBegin> _begin;
    int _readyIn = -1;  // frames until the reloaded scene's director has set its arena up
    bool _built = false;
    bool _playing = false;
    std::vector<Seat> _seats;
    engine::Ref<vinto::game::Level::Level> _level;  // the arena built for this match
    std::vector<std::size_t> _tilesKept;  // per floor: its tiles already kept for the server
    engine::Ref<SentDrive> _own;
    std::vector<vinto::game::net::TileId> _crumbles;  // told, not yet applied
    double _clock = 0.0;  // the server's step this frame stands for, as estimated here
    std::optional<std::uint32_t> _newestStep;
    double _newestAt = 0.0;
    double _lastRtt = 0.0;
    std::optional<double> _resultAt;  // when the own place came (real seconds)
    std::ofstream _trace;
};

}  // namespace hexfall
