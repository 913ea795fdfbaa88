/*
 * Buffers a remote person's drive steps between their arrival in Push and their use in Drive. Push
 * zeroes a shared counter and Drive raises it, and Stalled() compares it with StallSteps. The last
 * step taken is kept and driven again while the queue is empty.
 */
#include "game/net/remote_drive.hpp"

#include <limits>

#include "game/level/character.hpp"

namespace vinto::game::net {

void RemoteDrive::OnEnable() {
    _character = GetGameObject().GetComponent<Level::Character>();
    // Nothing has come yet: stalled until the first step arrives.
    _stepsWithout = StallSteps;
}

void RemoteDrive::Push(const DriveStep& step) {
    _waiting.push_back(step);
    while (_waiting.size() > MaxWaiting)
        _waiting.pop_front();
    _stepsWithout = 0;
}

engine::vehicle::DriveInput RemoteDrive::Drive(const engine::vehicle::VehicleMotor&) {
    if (_stepsWithout < std::numeric_limits<int>::max())
        ++_stepsWithout;
    // With CatchUpAfter at 4, five waiting steps become three; the older of the two taken is
    // overwritten and never driven.
    for (int take = _waiting.size() > CatchUpAfter ? 2 : 1; take > 0 && !_waiting.empty(); --take) {
        _last = _waiting.front();
        _waiting.pop_front();
    }
    const Level::Character* character = _character.Get();
    if (!_last || !character)
        return {};
    return {character->Moveable ? _last->Throttle() : 0.0f, _last->Steering()};
}

}  // namespace vinto::game::net
