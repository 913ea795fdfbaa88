/*
 * Feeds a vehicle motor from player input: OnEnable() resolves the character and the joystick, and
 * Drive() turns their current state into throttle and steering. Until a character has been found,
 * Drive() returns a default input.
 */
#include "game/level/user_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "game/level/character.hpp"
#include "game/level/horizontal_joystick.hpp"

namespace vinto::game::Level {

void UserController::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("Joystick", Joystick);
}

void UserController::OnEnable() {
    _character = GetGameObject().GetComponent<Character>();
    if (!Joystick)
        Joystick = GetEngine().FindObjectOfType<HorizontalJoystick>(true);
}

engine::vehicle::DriveInput UserController::Drive(const engine::vehicle::VehicleMotor&) {
    const Character* character = _character.Get();
    if (!character)
        return {};
    float steering = Joystick ? Joystick->direction.x : 0.0f;
    const engine::Input& input = GetEngine().GetInput();
    // An off-centre axis replaces the joystick's value instead of adding to it; a centred one
    // leaves it standing.
    if (!input.pointerHeld)
        if (const float held = input.GetAxis(engine::Axis::Horizontal); held != 0.0f)
            steering = held;
    return {character->Moveable ? 1.0f : 0.0f, steering};
}

}  // namespace vinto::game::Level
