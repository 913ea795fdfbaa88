#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "engine/core/ref.hpp"
#include "engine/vehicle/drive_source.hpp"
#include "game/net/messages.hpp"

namespace vinto::game::Level {
class Character;
}

namespace vinto::game::net {

/// A person on another machine at a character's wheel. The drive steps that arrive for them
/// (through their PeerGuard, so never an old one) wait in order and are driven one per physics
/// step, so that a burst after a late packet is neither lost nor run at once; a backlog of more
/// than CatchUpAfter steps is worked off two at a time, and the oldest of more than MaxWaiting
/// go. With none waiting the last one goes on. The throttle is the character's own business:
/// none until the character may move, whatever the peer sends, so that nobody starts before
/// the countdown. Steps that stop coming for `StallSteps` physics steps make the seat Stalled:
/// whoever runs the room then hands the wheel to a bot (VehicleMotor::SetDriver), and back
/// when the person returns.
class RemoteDrive : public engine::vehicle::DriveSource {
  public:
    /// Physics steps without a drive step before the seat counts as stalled (50: one second).
    int StallSteps = 50;
    /// Steps waiting beyond which two are taken per physics step (4: 80 ms behind).
    std::size_t CatchUpAfter = 4;
    /// Steps that may wait at all (10: 200 ms).
    std::size_t MaxWaiting = 10;

    /// A drive step that arrived for this seat.
    void Push(const DriveStep& step);
    /// No drive step has come for StallSteps physics steps (or none ever came).
    [[nodiscard]] bool Stalled() const { return _stepsWithout >= StallSteps; }
    /// The last drive step driven, if any: what the server acknowledges to the person.
    [[nodiscard]] const std::optional<DriveStep>& Last() const { return _last; }

    void OnEnable() override;
    [[nodiscard]] engine::vehicle::DriveInput Drive(
        const engine::vehicle::VehicleMotor& motor) override;

  private:
    engine::Ref<Level::Character> _character;
    std::optional<DriveStep> _last;
    std::deque<DriveStep> _waiting;
    int _stepsWithout = 0;
};

}  // namespace vinto::game::net
