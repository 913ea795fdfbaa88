#pragma once

#include "engine/core/ref.hpp"
#include "engine/vehicle/drive_source.hpp"

namespace vinto::game::Level {

class Character;
class HorizontalJoystick;

/// The player's hands on the character: at the wheel of its VehicleMotor, full throttle while
/// the character may move (none otherwise) and the joystick's direction as steering. On a
/// desktop the keyboard and the gamepad steer too: while no pointer is held, the horizontal
/// axis (arrows, A / D, d-pad, left stick) wins over the joystick when it is off centre.
/// Disabled, it drives with no input. Without an authored `Joystick` it uses the scene's
/// first one when enabled. Field in files: "Joystick" (path).
class UserController : public engine::vehicle::DriveSource {
  public:
    engine::Ref<HorizontalJoystick> Joystick;

    void OnEnable() override;
    void Deserialize(engine::FieldReader& fields) override;
    [[nodiscard]] engine::vehicle::DriveInput Drive(
        const engine::vehicle::VehicleMotor& motor) override;

  private:
    engine::Ref<Character> _character;
};

}  // namespace vinto::game::Level
