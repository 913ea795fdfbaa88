/*
 * Feeds hand-made pointer, key and gamepad input to the engine, ticks it one frame at a time and
 * reads back what a horizontal joystick and a user controller make of it. The joystick tests share
 * one canvas with one joystick, and its state carries over from frame to frame, so the order of
 * the frames matters. The controller tests build on the same scene but switch the joystick off and
 * write its direction by hand, which leaves the choice between joystick, keys and gamepad as the
 * thing under test.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/vehicle/vehicle_motor.hpp"
#include "game/level/character.hpp"
#include "game/level/horizontal_joystick.hpp"
#include "game/level/user_controller.hpp"
#include "tests/game/level/character_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Level::HorizontalJoystick;
using vinto::game::Level::ScreenPivot;

enum class Pointer { Press, Hold, Release, None };

// The pointer and x are the input of one frame; direction, base and knob are what must hold after
// its tick, with positions in screen pixels.
struct JoystickFrame {
    Pointer pointer;
    float x;
    float direction;
    float base;
    float knob;
};

/// A joystick in a canvas of one pixel per unit whose base is 200 wide: with a range of 0.5
/// the knob reaches 100 pixels either side.
class JoystickTest : public CharacterFixture {
  protected:
    JoystickTest() {
        canvasObject = &engine->CreateObject("Canvas");
        canvasObject->AddComponent<engine::ui::RectTransform>();
        auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
        canvas->scaleMode = engine::ui::CanvasScaleMode::ConstantPixelSize;
        canvas->scaleFactor = 1.0f;
        engine::Object& stick = engine->CreateObject("Joystick", &canvasObject->GetTransform());
        stick.AddComponent<engine::ui::RectTransform>()->Stretch();
        engine::Object& base = engine->CreateObject("Center", &stick.GetTransform());
        auto* center = base.AddComponent<engine::ui::RectTransform>();
        center->sizeDelta = {200.0f, 200.0f};
        engine::Object& handle = engine->CreateObject("Knob", &stick.GetTransform());
        handle.AddComponent<engine::ui::RectTransform>()->sizeDelta = {80.0f, 80.0f};
        joystick = stick.AddComponent<HorizontalJoystick>();
        joystick->center = center;
        joystick->knob = handle.GetComponent<engine::ui::RectTransform>();
        joystick->range = 0.5f;
        // The center, knob and range are set before this first tick, so no frame runs with the
        // joystick half wired.
        Steps(1);
    }

    /// One frame with the pointer at x (y 300).
    void Frame(Pointer pointer, float x = 0.0f) {
        // All pointer flags are rewritten on each call, so nothing lingers from the frame before.
        // A press also counts as held, while a release is not held any more.
        engine::Input& input = engine->GetInput();
        input.pointerPresent = true;
        input.pointerPosition = {x, 300.0f};
        input.pointerPressed = pointer == Pointer::Press;
        input.pointerHeld = pointer == Pointer::Press || pointer == Pointer::Hold;
        input.pointerReleased = pointer == Pointer::Release;
        engine->Tick(kStep);
    }
    float Base() const { return ScreenPivot(*joystick->center).x; }
    float Knob() const { return ScreenPivot(*joystick->knob).x; }

    // The joystick is not reset first, so a second call goes on from where the first one ended.
    // The frame number in a failure message starts again at 0 for each list.
    void Play(const std::vector<JoystickFrame>& frames) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            Frame(frames[i].pointer, frames[i].x);
            EXPECT_NEAR(joystick->direction.x, frames[i].direction, 1e-4f) << "frame " << i;
            EXPECT_NEAR(Base(), frames[i].base, 1e-3f) << "frame " << i;
            EXPECT_NEAR(Knob(), frames[i].knob, 1e-3f) << "frame " << i;
        }
    }

    engine::Object* canvasObject = nullptr;
    HorizontalJoystick* joystick = nullptr;
};

TEST_F(JoystickTest, FollowsTheFingerFrameByFrame) {
    using P = Pointer;
    // Direction is the knob's offset from the base divided by the reach of 100. At 560 that is
    // (560 - 500) / 100 = 0.6. At 650 the knob stops at 600 and the base moves to 550, giving 0.5;
    // the next frame measures from the new base, so the knob gets to 650 and gives 1.0.
    const std::vector<JoystickFrame> right{
        {P::Press, 500, 0.0f, 500, 500},    // placed where the finger lands
        {P::Hold, 560, 0.6f, 500, 560},     // within reach
        {P::Hold, 650, 0.5f, 550, 600},     // clamped at 600; the base follows by 50
        {P::Hold, 650, 1.0f, 550, 650},     // full deflection on the next frame
        {P::Release, 650, 0.0f, 550, 650},  // lifting zeroes it at once
        {P::None, 650, 0.0f, 550, 650},
        {P::Press, 300, 0.0f, 300, 300},  // touching down again changes nothing yet
    };
    // The mirror image, starting from the base at 300: the pointer at 150 is clamped to 200, the
    // base follows to 250 and the direction is -0.5 before it reaches -1.0.
    const std::vector<JoystickFrame> left{
        {P::Hold, 240, -0.6f, 300, 240},
        {P::Hold, 150, -0.5f, 250, 200},
        {P::Hold, 150, -1.0f, 250, 150},
        {P::Hold, 250, 0.0f, 250, 250},
    };
    // This order is required: the last frame of the first list presses at 300, and the second list
    // opens with a hold that relies on that base.
    Play(right);
    Play(left);
    EXPECT_EQ(joystick->direction.y, 0.0f);
}

TEST_F(JoystickTest, OutsideACanvasItSaysSoAndStaysStill) {
    engine::Object& loose = engine->CreateObject("LooseJoystick");
    auto* stray = loose.AddComponent<HorizontalJoystick>();
    Frame(Pointer::Press, 500);
    Frame(Pointer::Hold, 600);
    EXPECT_TRUE(logs.Contains("The Joystick is not placed inside a canvas"));
    EXPECT_EQ(stray->direction, engine::Vec2(0.0f));
}

TEST_F(JoystickTest, TheShippedJoystickReachesFortyPercentOfItsBaseWidth) {
    // Both joysticks would otherwise react to the same pointer.
    joystick->GetGameObject().SetActive(false);
    engine::Object& shipped =
        engine->Instantiate(*engine->GetResources().LoadTemplate("Prefabs/Ui/HorizontalJoystick"),
                            &canvasObject->GetTransform());
    auto* stick = shipped.GetComponent<HorizontalJoystick>();
    Steps(1);
    ASSERT_NE(stick->canvas.Get(), nullptr);
    Frame(Pointer::Press, 400);
    // The reach is 0.4 * 340 = 136 pixels, so the pointer goes 68 to the right, to 468, and 68 /
    // 136 gives the expected 0.5.
    Frame(Pointer::Hold, 400 + 0.4f * 340 / 2);  // half the reach
    EXPECT_NEAR(stick->direction.x, 0.5f, 1e-4f);
}

// The first fields describe the input, steering and motor the expected result. The gamepad value
// comes last with a default so that cases without a gamepad can leave it out.
struct ControllerCase {
    const char* name;
    bool moveable;
    bool pointerHeld;
    float joystick;
    engine::Key key;  // held this frame; Key::Count for none
    float steering;
    float motor;
    float gamepadStick = 0.0f;  // the left stick's raw x
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const ControllerCase& c, std::ostream* os) {
    *os << c.name;
}

// The base fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class UserControllerTest : public JoystickTest,
                           public ::testing::WithParamInterface<ControllerCase> {};

TEST_P(UserControllerTest, FeedsTheJoystickTheKeysOrTheGamepadToTheMotor) {
    const ControllerCase& c = GetParam();
    auto& player = Spawn("UserCharacter", {0.0f, 10.0f, 0.0f}, c.moveable);
    auto* controller = player.GetGameObject().GetComponent<vinto::game::Level::UserController>();
    EXPECT_EQ(controller->Joystick.Get(), joystick);  // the scene's joystick, found by itself
    auto& motor = *player.GetGameObject().GetComponent<engine::vehicle::VehicleMotor>();
    joystick->direction = {c.joystick, 0.0f};
    engine::Input& input = engine->GetInput();
    input.pointerHeld = c.pointerHeld;
    input.pointerPosition = ScreenPivot(*joystick->knob);
    // Key::Count stands for no key and must not be used as an index.
    if (c.key != engine::Key::Count)
        input.held[static_cast<int>(c.key)] = true;
    input.gamepad.leftStickX = c.gamepadStick;
    joystick->SetEnabled(false);  // the test sets its output directly
    engine->Tick(kStep);
    EXPECT_FLOAT_EQ(motor.SteeringInputUsed(), c.steering);
    EXPECT_EQ(motor.MotorInputUsed(), c.motor);

    // The input fields are not touched between the two ticks, so the motor must drop to its
    // default input because the controller is off.
    controller->SetEnabled(false);
    engine->Tick(kStep);
    EXPECT_EQ(motor.InputUsed(), engine::vehicle::DriveInput{});
}

// A held pointer wins over keys and stick. Without one, a raw stick of -0.6 steers by -0.5, while
// 0.1 counts as no input and leaves the joystick's 0.3 in force. The motor value follows moveable
// alone. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Inputs, UserControllerTest,
    ::testing::Values(
        ControllerCase{"Joystick", true, true, 0.4f, engine::Key::Count, 0.4f, 1.0f},
        ControllerCase{"WaitingStillSteers", false, true, -0.7f, engine::Key::Count, -0.7f, 0.0f},
        ControllerCase{"HeldPointerBeatsKeys", true, true, 0.2f, engine::Key::Left, 0.2f, 1.0f},
        ControllerCase{"LeftArrow", true, false, 0.0f, engine::Key::Left, -1.0f, 1.0f},
        ControllerCase{"RightArrow", true, false, 0.0f, engine::Key::Right, 1.0f, 1.0f},
        ControllerCase{"NoKeysNoPointer", true, false, 0.0f, engine::Key::Count, 0.0f, 1.0f},
        ControllerCase{"GamepadStick", true, false, 0.0f, engine::Key::Count, -0.5f, 1.0f, -0.6f},
        ControllerCase{"StickInDeadZone", true, false, 0.3f, engine::Key::Count, 0.3f, 1.0f, 0.1f},
        ControllerCase{"HeldPointerBeatsStick", true, true, 0.2f, engine::Key::Count, 0.2f, 1.0f,
                       1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hexfall::test
