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
    return std::copysign(std::min((magnitude - kDeadZone) / (1.0f - kDeadZone), 1.0f), leftStickX);
}

float Input::GetAxis(Axis axis) const {
    const auto side = [](bool negative, bool positive) {
        return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
    };
    switch (axis) {
        case Axis::Horizontal: {
            const float keys =
                side(GetKey(Key::Left) || GetKey(Key::A), GetKey(Key::Right) || GetKey(Key::D));
            const float pad = side(gamepad.GetButton(GamepadButton::DPadLeft),
                                   gamepad.GetButton(GamepadButton::DPadRight));
            return std::clamp(keys + pad + gamepad.LeftStickX(), -1.0f, 1.0f);
        }
    }
    return 0.0f;
}

}  // namespace engine
