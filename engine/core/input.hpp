#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

/// Keys the game reads by meaning. The window layer maps platform key codes onto these; every
/// key is also reported by name (Input::heldNames), which is how rebindable keys are read.
enum class Key {
    Left,
    Right,
    Up,
    Down,
    W,
    S,
    Space,
    Enter,
    Escape,
    Backspace,
    Delete,
    Home,
    End,
    Tab,
    F11,
    V,
    C,
    LeftCtrl,
    RightCtrl,
    Count
};

/// Gamepad buttons the game reads (positions of an Xbox-style pad: A is the bottom face button).
enum class GamepadButton {
    A,
    B,
    Start,
    Back,
    DPadLeft,
    DPadRight,
    DPadUp,
    DPadDown,
    LeftShoulder,
    RightShoulder,
    Count
};

/// Analog axes combined from keys and gamepad, each -1 ... 1.
enum class Axis {
    Horizontal,  ///< arrows, the steering keys, the d-pad and the left stick's x; right positive
};

/// The player's own steering keys, by key name ("A", "Keypad 4"), read beside the arrow keys.
struct SteeringKeys {
    std::string left = "A";
    std::string right = "D";
};

/// The gamepads' state. All connected pads act as one (the latest event from any of them
/// counts); unplugging a pad releases every button and centres the stick.
struct Gamepad {
    /// Stick deflection below this counts as rest; above it the range is stretched back to 0 ... 1.
    static constexpr float kDeadZone = 0.2f;

    int connected = 0;        ///< pads open now
    float leftStickX = 0.0f;  ///< raw, -1 (left) ... 1 (right)

    std::array<bool, static_cast<int>(GamepadButton::Count)> held{};
    std::array<bool, static_cast<int>(GamepadButton::Count)> pressed{};
    std::array<bool, static_cast<int>(GamepadButton::Count)> released{};

    [[nodiscard]] bool GetButton(GamepadButton b) const { return held[static_cast<int>(b)]; }
    [[nodiscard]] bool GetButtonDown(GamepadButton b) const { return pressed[static_cast<int>(b)]; }

    /// Records a button going down or up; a repeated down while held is no new press.
    void SetButton(GamepadButton b, bool down) {
        const int i = static_cast<int>(b);
        if (down && !held[i])
            pressed[i] = true;
        if (!down && held[i])
            released[i] = true;
        held[i] = down;
    }
    /// Lets go of every button and centres the stick (a pad was unplugged).
    void ReleaseAll();
    /// The left stick's x after the dead zone, -1 ... 1.
    [[nodiscard]] float LeftStickX() const;
};

/// Pointer, keyboard and gamepad state of the current frame, filled before the frame's
/// callbacks run. Pointer positions are in window pixels with the origin at the bottom-left
/// corner, y up.
struct Input {
    bool pointerPressed = false;   ///< went down this frame
    bool pointerHeld = false;      ///< is down (including the frame it went down)
    bool pointerReleased = false;  ///< went up this frame
    bool pointerPresent = false;   ///< a pointer position is known
    Vec2 pointerPosition{0.0f};
    float scrollDelta = 0.0f;
    std::string textInput;  ///< UTF-8 text typed this frame

    std::array<bool, static_cast<int>(Key::Count)> held{};
    std::array<bool, static_cast<int>(Key::Count)> pressed{};
    std::array<bool, static_cast<int>(Key::Count)> released{};
    /// Every key held, by its platform-independent name ("A", "Left", "Keypad 4").
    std::set<std::string, std::less<>> heldNames;
    /// Keys that went down this frame, by name, in the order they were pressed.
    std::vector<std::string> pressedNames;
    Gamepad gamepad;
    /// Kept across frames: BeginFrame leaves it alone.
    SteeringKeys steering;

    [[nodiscard]] bool GetKey(Key k) const { return held[static_cast<int>(k)]; }
    [[nodiscard]] bool GetKeyDown(Key k) const { return pressed[static_cast<int>(k)]; }
    [[nodiscard]] bool GetKeyUp(Key k) const { return released[static_cast<int>(k)]; }
    [[nodiscard]] bool GetKeyByName(std::string_view name) const {
        return heldNames.find(name) != heldNames.end();
    }
    [[nodiscard]] bool GetKeyDownByName(std::string_view name) const;
    /// Records a named key going down or up; a repeated down while held is no new press.
    void SetNamedKey(const std::string& name, bool down);

    /// The axis from every device at once, clamped to -1 ... 1 (opposite directions cancel).
    [[nodiscard]] float GetAxis(Axis axis) const;

    /// Clears the per-frame edges (pressed/released/text/scroll), keeping what is held.
    void BeginFrame() {
        pointerPressed = pointerReleased = false;
        scrollDelta = 0.0f;
        textInput.clear();
        pressedNames.clear();
        pressed.fill(false);
        released.fill(false);
        gamepad.pressed.fill(false);
        gamepad.released.fill(false);
    }
};

/// A rectangle in pixels, origin bottom-left.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    [[nodiscard]] bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

/// The drawable surface. Headless runs keep a fixed virtual screen so layout code still works.
struct Screen {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    Rect safeArea{0, 0, 1280, 720};
    bool fullScreen = false;
};

}  // namespace engine
