#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine::vehicle {
class VehicleMotor;
}

namespace vinto::game::Level {

class Character;
class HorizontalJoystick;

/// The player's hands on the character: every physics step the VehicleMotor gets full throttle
/// while the character may move (none otherwise) and the joystick's direction as steering. On a
/// desktop the keyboard and the gamepad steer too: while no pointer is held, the horizontal
/// axis (arrows, A / D, d-pad, left stick) wins over the joystick when it is off centre.
/// Disabling the controller cuts the throttle. Without an authored `Joystick` it
/// uses the scene's first one when enabled. Field in files: "Joystick" (path).
class UserController : public engine::Component {
  public:
    engine::Ref<HorizontalJoystick> Joystick;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    engine::Ref<Character> _character;
    engine::Ref<engine::vehicle::VehicleMotor> _car;
};

}  // namespace vinto::game::Level
