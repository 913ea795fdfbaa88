#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "game/net/client_session.hpp"
#include "game/net/messages.hpp"

namespace hexfall {

class RoomView;

/// What a person sees of a room's match around the cars, as in a match of their own: the
/// count of characters still in play at the top (the server's seats less those it put out),
/// the countdown window run from when the server counted down (play itself begins at the
/// server's step, when its Play comes), and the game camera on the own car. Once the own car is out
/// the observer camera takes over and, a moment later, follows the highest car still in play, as it
/// does for a person who fell in a match of their own; a machine that only watches follows the
/// highest car from the start. Lives beside the RoomView, on the session's object.
class RoomScreen : public engine::Component {
  public:
    /// Game seconds the camera stays on a car that went out before it moves on.
    static constexpr double kRetargetDelay = 1.0;
    /// Game seconds the decided match stays on screen before the room's waiting window comes
    /// back (where the host presses Play for the next one).
    static constexpr double kWaitAfterDecided = 3.0;
    /// Game seconds between looks for the result window to be closed, before the waiting
    /// window takes its place.
    static constexpr double kResultRecheck = 0.5;

    engine::Ref<vinto::game::net::ClientSession> Session;
    engine::Ref<RoomView> View;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void OnMatchBegin(const vinto::game::net::MatchBegin& begin);
    void OnPhase(const vinto::game::net::Phase& phase);
    void OnPlace(const vinto::game::net::PlaceGiven& place);

    void ArenaBuilt();
    void ShowInPlay() const;
    void FollowHighest();
    void BackToWaiting();
    [[nodiscard]] bool Watching() const { return _ownSeat == vinto::game::net::kNoSeat; }

    std::vector<engine::SubscriptionId> _subscriptions;
    std::vector<bool> _out;  // per seat of the current match
    std::uint8_t _ownSeat = vinto::game::net::kNoSeat;
    std::size_t _followedSeat = 0;  // the seat whose car the camera is on (past the end: none)
    bool _inMatch = false;
    bool _shown = false;  // the arena of the current match is built and set on screen
    bool _countdownDue = false;
    double _countdownAt = 0.0;  // real seconds, when the server's countdown came
};

}  // namespace hexfall
