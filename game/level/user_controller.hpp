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
/// desktop the keyboard steers too: while no pointer is held, the left / right arrows or A / D
/// give -1 / +1. Disabling the controller cuts the throttle. Without an authored `Joystick` it
/// uses the scene's first one when enabled. Field in files: "Joystick" (path).
class UserController : public engine::Component {
  public:
    engine::Ref<HorizontalJoystick> Joystick;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    /// -1, 0 or +1 from the arrow and A / D keys.
    [[nodiscard]] float KeyboardSteering() const;

    engine::Ref<Character> _character;
    engine::Ref<engine::vehicle::VehicleMotor> _car;
};

}  // namespace vinto::game::Level
