/*
 * Checks how keys, gamepad buttons and the stick become one steering axis, and how long presses
 * and releases are reported. Devices are simulated by setting the state of an Input directly.
 * BeginFrame marks the border between frames: it ends the press edges but leaves held keys and
 * buttons as they are.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/input.hpp"

namespace hexfall::test {
namespace {

using engine::Axis;
using engine::GamepadButton;
using engine::Input;
using engine::Key;

// One combination of devices and the axis value it should give. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct AxisCase {
    const char* name;
    Key key;             // Key::Count for none
    GamepadButton dpad;  // GamepadButton::Count for none
    float stick;
    float expected;
};

class HorizontalAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(HorizontalAxis, CombinesKeysDPadAndStick) {
    const AxisCase& c = GetParam();
    Input input;
    // Count marks the absence of a key and is not a valid index into the held array.
    if (c.key != Key::Count)
        input.held[static_cast<int>(c.key)] = true;
    if (c.dpad != GamepadButton::Count)
        input.gamepad.SetButton(c.dpad, true);
    input.gamepad.leftStickX = c.stick;
    EXPECT_NEAR(input.GetAxis(Axis::Horizontal), c.expected, 1e-5f);
}

// The stick has a dead zone of 0.2 and is rescaled beyond it: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
// Contributions are added and then clamped, so a key with that stick makes 1.5 and reads 1, while
// left and right together make 0.
INSTANTIATE_TEST_SUITE_P(
    Devices, HorizontalAxis,
    ::testing::Values(AxisCase{"AtRest", Key::Count, GamepadButton::Count, 0.0f, 0.0f},
                      AxisCase{"LeftArrow", Key::Left, GamepadButton::Count, 0.0f, -1.0f},
                      AxisCase{"RightArrow", Key::Right, GamepadButton::Count, 0.0f, 1.0f},
                      AxisCase{"DPadLeft", Key::Count, GamepadButton::DPadLeft, 0.0f, -1.0f},
                      AxisCase{"DPadRight", Key::Count, GamepadButton::DPadRight, 0.0f, 1.0f},
                      AxisCase{"StickInsideDeadZone", Key::Count, GamepadButton::Count, 0.19f,
                               0.0f},
                      AxisCase{"StickAtDeadZone", Key::Count, GamepadButton::Count, -0.2f, 0.0f},
                      AxisCase{"StickPastDeadZone", Key::Count, GamepadButton::Count, 0.6f, 0.5f},
                      AxisCase{"StickLeftFull", Key::Count, GamepadButton::Count, -1.0f, -1.0f},
                      AxisCase{"KeyAndStickClamp", Key::Right, GamepadButton::Count, 0.6f, 1.0f},
                      AxisCase{"OppositesCancel", Key::Left, GamepadButton::DPadRight, 0.0f, 0.0f},
                      AxisCase{"OtherButtonsDoNotSteer", Key::Up, GamepadButton::A, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SteeringKeys, TheBoundKeysSteerBesideTheArrowsAndFollowARebinding) {
    Input input;
    input.SetNamedKey("A", true);
    EXPECT_EQ(input.GetAxis(Axis::Horizontal), -1.0f) << "A steers left by default";
    // Released before D is pressed, as the two would otherwise cancel out.
    input.SetNamedKey("A", false);
    input.SetNamedKey("D", true);
    EXPECT_EQ(input.GetAxis(Axis::Horizontal), 1.0f);
    input.SetNamedKey("D", false);

    // Left key first, then right. The new pair replaces A and D at once.
    input.steering = engine::SteeringKeys{"J", "L"};
    input.SetNamedKey("A", true);
    EXPECT_EQ(input.GetAxis(Axis::Horizontal), 0.0f) << "the old key no longer steers";
    input.SetNamedKey("J", true);
    EXPECT_EQ(input.GetAxis(Axis::Horizontal), -1.0f);
    input.SetNamedKey("J", false);
    // A is still held here but no longer bound, so the -1 comes from the arrow alone.
    input.held[static_cast<int>(Key::Left)] = true;
    EXPECT_EQ(input.GetAxis(Axis::Horizontal), -1.0f) << "the arrows always steer";
}

TEST(SteeringKeys, ANamedKeyIsPressedOnceWhileHeld) {
    Input input;
    input.SetNamedKey("Q", true);
    input.SetNamedKey("Q", true);  // the platform's key repeat
    EXPECT_EQ(input.pressedNames, std::vector<std::string>{"Q"});
    // The held state outlasts the frame, so the next repeat is recognised as one and does not
    // count as a new press.
    input.BeginFrame();
    input.SetNamedKey("Q", true);
    EXPECT_FALSE(input.GetKeyDownByName("Q"));
    EXPECT_TRUE(input.GetKeyByName("Q"));
    input.SetNamedKey("Q", false);
    EXPECT_FALSE(input.GetKeyByName("Q"));
}

TEST(GamepadState, ButtonEdgesLastOneFrameAndUnpluggingLetsGo) {
    Input input;
    input.gamepad.SetButton(GamepadButton::A, true);
    EXPECT_TRUE(input.gamepad.GetButtonDown(GamepadButton::A));
    input.BeginFrame();
    input.gamepad.SetButton(GamepadButton::A, true);  // a repeated report while held
    EXPECT_FALSE(input.gamepad.GetButtonDown(GamepadButton::A));
    EXPECT_TRUE(input.gamepad.GetButton(GamepadButton::A));

    input.gamepad.SetButton(GamepadButton::DPadLeft, true);
    input.gamepad.leftStickX = -0.9f;
    // Starts a new frame first, so that the release flag checked below can only come from
    // ReleaseAll.
    input.BeginFrame();
    input.gamepad.ReleaseAll();
    EXPECT_FALSE(input.gamepad.GetButton(GamepadButton::A));
    EXPECT_TRUE(input.gamepad.released[static_cast<int>(GamepadButton::A)]);
    // Both the D-pad and the stick pointed left; either one left over would keep steering.
    EXPECT_EQ(input.GetAxis(Axis::Horizontal), 0.0f);
}

}  // namespace
}  // namespace hexfall::test
