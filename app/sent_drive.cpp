#include "app/sent_drive.hpp"

#include "engine/vehicle/vehicle_motor.hpp"
#include "game/net/client_session.hpp"

namespace hexfall {

engine::vehicle::DriveInput SentDrive::Drive(const engine::vehicle::VehicleMotor& motor) {
    // Asked at the start of a step: the car stands where the previous drive step left it.
    if (_step != 0)
        _after[_step % kHistory] = {_step, GetTransform().Position()};
    engine::vehicle::DriveSource* hands = Hands.Get();
    _last =
        hands && hands->IsActiveAndEnabled() ? hands->Drive(motor) : engine::vehicle::DriveInput{};
    // Driven with what the server will drive with, not with what the hands meant.
    const auto sent =
        Session ? Session->SendDrive(_last.throttle, _last.steering)
                : vinto::game::net::DriveStep::From(_step + 1, _last.throttle, _last.steering);
    _step = sent.step;
    return {sent.Throttle(), sent.Steering()};
}

bool SentDrive::PositionAfter(std::uint32_t step, engine::Vec3& position) const {
    if (step == 0 || _step == 0)
        return false;
    // The newest step is done by the time anybody asks between physics steps: the car is where
    // it left it.
    if (step == _step) {
        position = GetTransform().Position();
        return true;
    }
    const After& after = _after[step % kHistory];
    if (after.step != step)
        return false;
    position = after.position;
    return true;
}

void SentDrive::Shift(engine::Vec3 offset) {
    for (After& after : _after)
        after.position += offset;
}

}  // namespace hexfall
