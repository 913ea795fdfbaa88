#pragma once

#include <array>
#include <string>

#include "engine/core/math.hpp"

namespace engine {

/// Keys the game reads. The window layer maps platform key codes onto these.
enum class Key {
    Left,
    Right,
    Up,
    Down,
    A,
    D,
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

/// Pointer and keyboard state of the current frame, filled before the frame's callbacks run.
/// Pointer positions are in window pixels with the origin at the bottom-left corner, y up.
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

    [[nodiscard]] bool GetKey(Key k) const { return held[static_cast<int>(k)]; }
    [[nodiscard]] bool GetKeyDown(Key k) const { return pressed[static_cast<int>(k)]; }
    [[nodiscard]] bool GetKeyUp(Key k) const { return released[static_cast<int>(k)]; }

    /// Clears the per-frame edges (pressed/released/text/scroll), keeping what is held.
    void BeginFrame() {
        pointerPressed = pointerReleased = false;
        scrollDelta = 0.0f;
        textInput.clear();
        pressed.fill(false);
        released.fill(false);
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
