/*
 * Checks which button the UI system picks as the "way on" and what pressing it by call, key or
 * gamepad does. The fixture stacks two windows, and the tests change the upper one or lay another
 * canvas above it, then look at the chosen button and the click counters. The search goes from the
 * topmost canvas down: one that is out of the way is passed over, while one that still catches the
 * pointer ends the search even if it offers no way on.
 */
#include <functional>
#include <string>

#include "engine/ui/input_field.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::GamepadButton;
using engine::Key;
using engine::ui::Button;
using engine::ui::CanvasGroup;

/// Two windows: "Lower" (sorting order 0) and "Upper" (order 10), each with a plain button and
/// a way-on button inside a canvas group.
class WayOn : public UiTest {
  protected:
    WayOn() {
        lower = &Window("Lower", 0, &lowerClicks);
        upper = &Window("Upper", 10, &upperClicks);
    }

    Button& Window(const std::string& name, int order, int* clicks) {
        engine::Object& canvas = MakeCanvas(name, order);
        engine::Object& panel = MakeElement(canvas, "Panel", {0, 0, 1080, 1920});
        panel.AddComponent<CanvasGroup>();
        // This button is neither flagged nor counted, so the choice has to follow the wayOn flag
        // and not simply take the first button in the window.
        MakeButton(panel, "CloseButton", {0, 0, 100, 100});
        Button& way = MakeButton(panel, "ContinueButton", {100, 100, 400, 200}, clicks);
        way.wayOn = true;
        return way;
    }

    // Relies on the hierarchy built by Window: the button's direct parent is the panel that holds
    // the group. Nothing is checked for null on the way.
    static CanvasGroup& Group(Button& button) {
        return *button.GetGameObject()
                    .GetTransform()
                    .Parent()
                    ->GetGameObject()
                    .GetComponent<CanvasGroup>();
    }

    Button* lower = nullptr;
    Button* upper = nullptr;
    int lowerClicks = 0;
    int upperClicks = 0;
};

TEST_F(WayOn, TheTopmostCanvasWinsAndAClickRaisesOnClickOnce) {
    EXPECT_EQ(Ui().WayOnButton(), upper);
    EXPECT_TRUE(Ui().PressWayOn());
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);

    // This switches off the panel and leaves the canvas object active, so an active canvas with
    // nothing showing must not block the lower window.
    upper->GetGameObject().GetTransform().Parent()->GetGameObject().SetActive(false);
    EXPECT_EQ(Ui().WayOnButton(), lower);
    lower->wayOn = false;  // a window without a way on
    EXPECT_EQ(Ui().WayOnButton(), nullptr);
    EXPECT_FALSE(Ui().PressWayOn());
    EXPECT_EQ(lowerClicks, 0);
}

// The name becomes part of the test's name, so it has to be unique in the suite and made of
// letters, digits or underscores.
struct UpperCase {
    const char* name;
    std::function<void(Button&, CanvasGroup&)> change;
    bool lowerLeadsOn;  // otherwise nothing does
};

class UpperWindow : public WayOn, public ::testing::WithParamInterface<UpperCase> {};

TEST_P(UpperWindow, OutOfTheWayLetsTheLowerLeadOnElseBlocksIt) {
    GetParam().change(*upper, Group(*upper));
    Button* expected = GetParam().lowerLeadsOn ? lower : nullptr;
    EXPECT_EQ(Ui().WayOnButton(), expected);
    // PressWayOn reports whether there was a button to press, so its result has to agree with the
    // lookup just before it.
    EXPECT_EQ(Ui().PressWayOn(), expected != nullptr);
    EXPECT_EQ(upperClicks, 0);
    EXPECT_EQ(lowerClicks, expected ? 1 : 0);
}

// The first two cases take the whole window out of the way. The others leave it catching the
// pointer: even with ContinueButton inactive, the image of CloseButton is still there, so the
// lower window stays blocked.
INSTANTIATE_TEST_SUITE_P(
    Ways, UpperWindow,
    ::testing::Values(
        UpperCase{"FadedOut", [](Button&, CanvasGroup& g) { g.alpha = 0.0f; }, true},
        UpperCase{"LetsThePointerThrough",
                  [](Button&, CanvasGroup& g) { g.blocksRaycasts = false; }, true},
        // Still showing and catching the pointer, but its way on cannot be pressed.
        UpperCase{"NotInteractable", [](Button&, CanvasGroup& g) { g.interactable = false; },
                  false},
        UpperCase{"ButtonNotInteractable", [](Button& b, CanvasGroup&) { b.interactable = false; },
                  false},
        UpperCase{"ButtonDisabled", [](Button& b, CanvasGroup&) { b.SetEnabled(false); }, false},
        UpperCase{"ButtonInactive",
                  [](Button& b, CanvasGroup&) { b.GetGameObject().SetActive(false); }, false},
        UpperCase{"NoWayOn", [](Button& b, CanvasGroup&) { b.wayOn = false; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WayOn, OverlaysThatLetThePointerThroughDoNotHideTheWindows) {
    engine::Object& overlay = MakeCanvas("Overlay", 50);
    MakeElement(overlay, "Label", {0, 0, 1080, 100}).AddComponent<engine::ui::Text>();
    MakeImage(overlay, "Vignette", {0, 0, 1080, 1920}).raycastTarget = false;
    EXPECT_EQ(Ui().WayOnButton(), upper);
    // This image keeps the default raycastTarget, unlike the vignette. The overlay now catches the
    // pointer but has no way on, so nothing leads on.
    MakeImage(overlay, "Curtain", {0, 0, 1080, 1920});
    EXPECT_EQ(Ui().WayOnButton(), nullptr);
}

TEST_F(WayOn, HalfFadedWindowsStillLeadOn) {
    // Only the alpha of 0 in the cases above makes a window count as gone; 0.3 still shows it.
    Group(*upper).alpha = 0.3f;
    EXPECT_EQ(Ui().WayOnButton(), upper);
}

// One of the two inputs is set in each case. Count is a marker and must not reach the input arrays
// as an index.
struct PressCase {
    const char* name;
    Key key;            // Key::Count for none
    GamepadButton pad;  // GamepadButton::Count for none
};

class WayOnPress : public WayOn, public ::testing::WithParamInterface<PressCase> {
  protected:
    void Press(const PressCase& c) {
        if (c.key != Key::Count) {
            // Inside the class, Key followed by a bracket is the fixture's method, while Key
            // before :: is the enum, because that lookup ignores functions.
            Key(c.key);
            return;
        }
        In().gamepad.SetButton(c.pad, true);
        Frame();
        // The fixture does not reset gamepad buttons by itself. Letting go and running a frame
        // makes the next Press a fresh change from up to down.
        In().gamepad.SetButton(c.pad, false);
        Frame();
    }
};

TEST_P(WayOnPress, PressesTheWayOnButtonOnceUnlessAFieldIsEdited) {
    Press(GetParam());
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
    Frame();  // holding on or letting go clicks nothing more
    EXPECT_EQ(upperClicks, 1);

    engine::Object& form = MakeCanvas("Form", 20);
    auto* field =
        MakeElement(form, "Field", {0, 0, 400, 100}).AddComponent<engine::ui::InputField>();
    // With a field selected, the same input must leave the count at 1, for the gamepad as well as
    // for the keys.
    Ui().SetSelected(field);
    Press(GetParam());
    EXPECT_EQ(upperClicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, WayOnPress,
                         ::testing::Values(PressCase{"Enter", Key::Enter, GamepadButton::Count},
                                           PressCase{"Space", Key::Space, GamepadButton::Count},
                                           PressCase{"GamepadA", Key::Count, GamepadButton::A},
                                           PressCase{"GamepadStart", Key::Count,
                                                     GamepadButton::Start}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WayOn, EscapeQuitsButFirstLeavesAnEditedField) {
    engine::Object& canvas = MakeCanvas("Form", 20);
    auto* field =
        MakeElement(canvas, "Field", {0, 0, 400, 100}).AddComponent<engine::ui::InputField>();
    Ui().SetSelected(field);
    // The first Escape is used up by clearing the selection; the second finds nothing selected and
    // requests the quit.
    Key(Key::Escape);
    EXPECT_EQ(Ui().Selected(), nullptr);
    EXPECT_FALSE(engine.GetApplication().quitRequested);
    Key(Key::Escape);
    EXPECT_TRUE(engine.GetApplication().quitRequested);
    EXPECT_EQ(upperClicks, 0);
}

}  // namespace
}  // namespace hexfall::test
