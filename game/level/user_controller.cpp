#include "game/level/user_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/vehicle/vehicle_motor.hpp"
#include "game/level/character.hpp"
#include "game/level/horizontal_joystick.hpp"

namespace vinto::game::Level {

void UserController::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("Joystick", Joystick);
}

void UserController::OnEnable() {
    _character = GetGameObject().GetComponent<Character>();
    _car = GetGameObject().GetComponent<engine::vehicle::VehicleMotor>();
    if (!Joystick)
        Joystick = GetEngine().FindObjectOfType<HorizontalJoystick>(true);
}

void UserController::OnDisable() {
    if (auto* car = _car.Get())
        car->motorInput = 0.0f;
}

void UserController::FixedUpdate() {
    engine::vehicle::VehicleMotor* car = _car.Get();
    const Character* character = _character.Get();
    if (!car || !character)
        return;
    car->motorInput = character->Moveable ? 1.0f : 0.0f;
    float steering = Joystick ? Joystick->direction.x : 0.0f;
    const engine::Input& input = GetEngine().GetInput();
    if (!input.pointerHeld)
        if (const float held = input.GetAxis(engine::Axis::Horizontal); held != 0.0f)
            steering = held;
    car->steeringInput = steering;
}

}  // namespace vinto::game::Level
