#pragma once

#include "engine/core/component.hpp"

namespace engine::vehicle {

class VehicleMotor;

/// One physics step's driving input for a vehicle.
struct DriveInput {
    float throttle = 0.0f;  ///< 0 no throttle ... 1 full throttle
    float steering = 0.0f;  ///< -1 full left ... 1 full right, of the motor's maxSteeringAngle

    bool operator==(const DriveInput&) const = default;
};

/// Whoever drives a vehicle: a person's hands, a bot, a replay, a peer across the network. A
/// VehicleMotor has at most one source at its wheel and asks it once per physics step, at the
/// start of its own step, so the order in which components were added never decides who
/// drives. A source out of action (disabled, inactive or destroyed) drives with no input.
class DriveSource : public Component {
  public:
    /// This physics step's input for `motor`. Called once per step, only while the source is
    /// at the wheel and active and enabled.
    [[nodiscard]] virtual DriveInput Drive(const VehicleMotor& motor) = 0;
};

}  // namespace engine::vehicle
