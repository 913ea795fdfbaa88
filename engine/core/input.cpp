/*
 * Turns recorded key and pad state into press edges and one steering value. SetNamedKey keeps
 * heldNames and pressedNames in step, and GetAxis sums keys, d-pad and stick. BeginFrame has to
 * run before a frame's events are recorded, or it would clear their presses.
 */
#include "engine/core/input.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void Gamepad::ReleaseAll() {
    for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
        SetButton(static_cast<GamepadButton>(i), false);
    leftStickX = 0.0f;
}

float Gamepad::LeftStickX() const {
    const float magnitude = std::abs(leftStickX);
    if (magnitude <= kDeadZone)
        return 0.0f;
    // Rescales so the value grows from 0 at the dead zone's edge: a raw -0.6 gives (0.6 - 0.2) /
    // 0.8 = 0.5, and copysign makes it -0.5.
    return std::copysign(std::min((magnitude - kDeadZone) / (1.0f - kDeadZone), 1.0f), leftStickX);
}

bool Input::GetKeyDownByName(std::string_view name) const {
    return std::find(pressedNames.begin(), pressedNames.end(), name) != pressedNames.end();
}

void Input::SetNamedKey(const std::string& name, bool down) {
    if (!down) {
        heldNames.erase(name);
        return;
    }
    // insert reports false for a name already held, so key repeat adds no second press.
    if (heldNames.insert(name).second)
        pressedNames.push_back(name);
}

float Input::GetAxis(Axis axis) const {
    const auto side = [](bool negative, bool positive) {
        return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
    };
    switch (axis) {
        case Axis::Horizontal: {
            const float keys = side(GetKey(Key::Left) || GetKeyByName(steering.left),
                                    GetKey(Key::Right) || GetKeyByName(steering.right));
            const float pad = side(gamepad.GetButton(GamepadButton::DPadLeft),
                                   gamepad.GetButton(GamepadButton::DPadRight));
            return std::clamp(keys + pad + gamepad.LeftStickX(), -1.0f, 1.0f);
        }
    }
    return 0.0f;
}

}  // namespace engine
