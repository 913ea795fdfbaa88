#include "app/sent_drive.hpp"

#include "engine/vehicle/vehicle_motor.hpp"
#include "game/net/client_session.hpp"

namespace hexfall {

engine::vehicle::DriveInput SentDrive::Drive(const engine::vehicle::VehicleMotor& motor) {
    // Asked at the start of a step: the car stands where the previous drive step left it.
    _after[_step % kHistory] = GetTransform().Position();
    ++_step;
    engine::vehicle::DriveSource* hands = Hands.Get();
    _last =
        hands && hands->IsActiveAndEnabled() ? hands->Drive(motor) : engine::vehicle::DriveInput{};
    const auto sent = vinto::game::net::DriveStep::From(_step, _last.throttle, _last.steering);
    if (Session)
        Session->SendDrive(sent);
    // Driven with what the server will drive with, not with what the hands meant.
    return {sent.Throttle(), sent.Steering()};
}

bool SentDrive::PositionAfter(std::uint32_t step, engine::Vec3& position) const {
    if (step == 0 || step > _step || _step - step >= kHistory)
        return false;
    // The newest step is done by the time anybody asks between physics steps: the car is where
    // it left it.
    position = step == _step ? GetTransform().Position() : _after[step % kHistory];
    return true;
}

void SentDrive::Shift(engine::Vec3 offset) {
    for (engine::Vec3& position : _after)
        position += offset;
}

}  // namespace hexfall
