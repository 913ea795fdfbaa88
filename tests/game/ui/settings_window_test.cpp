/*
 * Drives the settings window through its buttons and compares what it shows with the state behind
 * it: the sound, vibration and accessibility managers, the stored preferences and the canvases. A
 * test boots the game, opens the window, then clicks and reads its children by path. Key captures
 * take two steps: a click puts a steering button into waiting, and PressKey then supplies the key
 * for one frame. Expected values build on earlier presses in the same test, so the order of the
 * clicks matters.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/device/accessibility_manager.hpp"
#include "core/device/sound_manager.hpp"
#include "core/device/vibro_manager.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/ui/settings_window.hpp"
#include "tests/game/ui/windows_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Managers::Accessibility::SteerSide;
using vinto::core::Managers::Accessibility::TilePalette;
using vinto::game::Ui::SettingsWindow;

class SettingsWindowTest : public WindowsTest {
  protected:
    // Looks the manager up on each call and dereferences the result unchecked, so it is usable
    // only once Boot() has filled `registry`.
    vinto::core::Sound::SoundManager& Sounds() {
        return *registry->GetManager<vinto::core::Sound::SoundManager>();
    }
    /// A key as the window layer reports it, for one frame: by name, and Esc also by meaning.
    void PressKey(const std::string& name) {
        engine::Input& input = engine->GetInput();
        const bool escape = name == "Escape";
        input.SetNamedKey(name, true);
        // Escape is raised both as a named key and in the `pressed` table, so code reading either
        // one sees it during the frame below.
        if (escape)
            input.pressed[static_cast<int>(engine::Key::Escape)] = true;
        // The frame has to run while the key is still down; releasing it first would leave a
        // waiting button nothing to capture.
        Frames(1);
        input.BeginFrame();
        // Releasing the key keeps it from counting as held in later frames or axis checks.
        input.SetNamedKey(name, false);
    }
};

TEST_F(SettingsWindowTest, EachSwitchFlipsItsSettingAndItsIconsFollowEachPress) {
    struct Case {
        const char* button;
        std::function<bool()> enabled;
    };
    Boot();
    // The getters read the live managers at every call. Sound is stored as muted, so it is negated
    // to let both rows mean "enabled".
    const std::vector<Case> cases{
        {"SoundButton", [this] { return !Sounds().GetSoundMuted(); }},
        {"VibroButton", [this] { return vibro->Enabled(); }},
    };
    engine::Object& window = Open<SettingsWindow>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string button = c.button;
        const bool start = c.enabled();
        // Two presses, with expectations relative to the starting state: a switch that starts on
        // must read off, then on again. No default is assumed, and the setting ends where it
        // began.
        for (bool expected : {!start, start}) {
            Click(window, button);
            EXPECT_EQ(c.enabled(), expected);
            EXPECT_EQ(Shown(window, button + ".EnabledIcon"), expected);
            EXPECT_EQ(Shown(window, button + ".DisabledIcon"), !expected);
        }
    }
}

TEST_F(SettingsWindowTest, TheSoundSwitchLeavesTheMusicAloneAndIsStored) {
    Boot();
    // Read before the click, so the later check compares music with its own earlier state rather
    // than with an assumed default.
    const bool music = Sounds().GetMusicMuted();
    engine::Object& window = Open<SettingsWindow>();
    Click(window, "SoundButton");
    EXPECT_TRUE(Sounds().GetSoundMuted());
    EXPECT_EQ(Sounds().GetMusicMuted(), music);
    EXPECT_EQ(engine->GetPrefs().GetInt("SM_SoundMute"), 1);
}

TEST_F(SettingsWindowTest, ThePrivacyButtonOpensThePolicyAndTheWindowStays) {
    Boot();
    std::vector<std::string> opened;
    // Installed before the click so the request lands in `opened`. Comparing the whole vector
    // below also proves that one press opens exactly one address.
    engine->GetApplication().urlLauncher = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    engine::Object& window = Open<SettingsWindow>();
    Click(window, "PrivacyPolicyButton");
    EXPECT_EQ(opened, std::vector<std::string>{"https://privacy"});
    EXPECT_TRUE(ui->HasWindow<SettingsWindow>());
    Click(window, "CloseButton");
    // Closing is given half a second of frames before the window is expected to be gone.
    Run(0.5);
    EXPECT_FALSE(ui->HasWindow<SettingsWindow>());
}

TEST_F(SettingsWindowTest, OnAStoreThatCannotRestoreTheRestoreButtonIsHidden) {
    Boot();
    ASSERT_FALSE(shop->IsRestoreSupported()) << "the desktop store restores nothing";
    engine::Object& window = Open<SettingsWindow>();
    EXPECT_FALSE(Shown(window, "IAPRestoreButton"));
    // A visible neighbour shows that the restore button is hidden by itself, not along with the
    // whole window.
    EXPECT_TRUE(Shown(window, "PrivacyPolicyButton"));
}

TEST_F(SettingsWindowTest, ThePaletteButtonSwitchesThePaletteAndNamesIt) {
    Boot();
    engine::Object& window = Open<SettingsWindow>();
    EXPECT_EQ(TextOf(window, "PaletteButton.Value.Text"), "Standard");
    Click(window, "PaletteButton");
    EXPECT_EQ(accessibility->Palette(), TilePalette::ColourBlindSafe);
    EXPECT_EQ(TextOf(window, "PaletteButton.Value.Text"), "Colour-blind safe");
    Click(window, "PaletteButton");
    EXPECT_EQ(accessibility->Palette(), TilePalette::Standard);
}

TEST_F(SettingsWindowTest, TheUiSizeStepsWithinItsRangeAndReachesTheCanvasesAtOnce) {
    Boot();
    engine::Object& window = Open<SettingsWindow>();
    auto& canvases = engine->GetSubsystem<engine::ui::UiSystem>();
    // More presses than the range needs, so the surplus ones must leave the value at 150. The
    // canvases take the percentage as a factor, 150 becoming 1.5.
    for (int step = 0; step < 12; ++step)
        Click(window, "UiScaleUpButton");
    EXPECT_EQ(accessibility->UiScale(), 150);
    EXPECT_EQ(TextOf(window, "UiScaleValue"), "150%");
    EXPECT_FLOAT_EQ(canvases.UiScale(), 1.5f);
    for (int step = 0; step < 20; ++step)
        Click(window, "UiScaleDownButton");
    EXPECT_EQ(accessibility->UiScale(), 75);
    EXPECT_EQ(TextOf(window, "UiScaleValue"), "75%");
    EXPECT_FLOAT_EQ(canvases.UiScale(), 0.75f);
}

/// Pressing + (or −) again and again in one place keeps stepping: the window grows and shrinks
/// round the button pressed, and where it would no longer fit round it, it shrinks instead.
TEST_F(SettingsWindowTest, TheUiSizeButtonPressedStaysUnderThePointer) {
    Boot();
    engine::Object& window = Open<SettingsWindow>();
    Frames(2);
    auto& canvases = engine->GetSubsystem<engine::ui::UiSystem>();
    // Midpoint of the element on screen: x 100 and width 40 give 120. The result is a point that
    // `under` can pass to Raycast.
    auto centre = [&](const char* path) {
        const engine::Rect r = Find(window, path)
                                   ->GetGameObject()
                                   .GetComponent<engine::ui::RectTransform>()
                                   ->ScreenRect();
        return engine::Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    };
    auto under = [&](engine::Vec2 point) -> std::string {  // the button a click there presses
        engine::ui::Graphic* hit = canvases.Raycast(point);
        // The raycast may hit a label or icon inside a button, so this climbs the parents to the
        // nearest Button. No hit, or no button above it, yields "nothing", which matches neither
        // name tested.
        for (engine::Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
            if (t->GetGameObject().GetComponent<engine::ui::Button>())
                return t->GetGameObject().name;
        return "nothing";
    };
    for (const auto& [button, steps] :
         {std::pair{"UiScaleUpButton", 10}, std::pair{"UiScaleDownButton", 15}}) {
        SCOPED_TRACE(button);
        // Measured once per button and then held fixed, so small shifts add up over the presses
        // instead of being forgiven at each step.
        const engine::Vec2 pressedAt = centre(button);
        for (int step = 0; step < steps; ++step) {
            // Click finds the button by path wherever it has moved, so only this check proves that
            // a resting pointer would still hit it. It runs before each press; the distance check
            // after the loop covers the last one.
            ASSERT_EQ(under(pressedAt), button) << "before press " << step + 1;
            Click(window, button);
            Frames(1);
        }
        EXPECT_LT(glm::length(centre(button) - pressedAt), 1.0f);
    }
    EXPECT_EQ(accessibility->UiScale(), 75);
}

TEST_F(SettingsWindowTest, ASteeringButtonTakesTheNextKeyAndTheAxisFollowsIt) {
    Boot();
    engine::Object& window = Open<SettingsWindow>();
    EXPECT_EQ(TextOf(window, "SteerLeftButton.Value.Text"), "A");
    Click(window, "SteerLeftButton");
    EXPECT_EQ(TextOf(window, "SteerLeftButton.Value.Text"), "...");
    PressKey("J");
    EXPECT_EQ(accessibility->SteerKey(SteerSide::Left), "J");
    EXPECT_EQ(TextOf(window, "SteerLeftButton.Value.Text"), "J");

    engine::Input& input = engine->GetInput();
    input.SetNamedKey("J", true);
    EXPECT_EQ(input.GetAxis(engine::Axis::Horizontal), -1.0f);
    // J is released before A goes down, so the zero below can only mean that A itself has stopped
    // steering.
    input.SetNamedKey("J", false);
    input.SetNamedKey("A", true);
    EXPECT_EQ(input.GetAxis(engine::Axis::Horizontal), 0.0f) << "A no longer steers";
    input.SetNamedKey("A", false);
}

TEST_F(SettingsWindowTest, EscCancelsACaptureAndReservedOrTakenKeysAreExplained) {
    Boot();
    engine::Object& window = Open<SettingsWindow>();
    Click(window, "SteerRightButton");
    PressKey("Escape");
    EXPECT_FALSE(engine->GetApplication().quitRequested) << "Esc cancels rather than quits";
    EXPECT_TRUE(ui->HasWindow<SettingsWindow>());
    EXPECT_EQ(accessibility->SteerKey(SteerSide::Right), "D");
    EXPECT_EQ(TextOf(window, "SteerRightButton.Value.Text"), "D");
    EXPECT_EQ(TextOf(window, "KeyHint"), "Arrow keys always steer too");

    // A refused key must leave the binding at D and also not act as a press on the window. The
    // hint is searched for one word, leaving the rest of its wording free.
    Click(window, "SteerRightButton");
    PressKey("Space");
    EXPECT_EQ(accessibility->SteerKey(SteerSide::Right), "D");
    EXPECT_TRUE(ui->HasWindow<SettingsWindow>()) << "Space pressed no button";
    EXPECT_NE(TextOf(window, "KeyHint").find("Space"), std::string::npos);

    Click(window, "SteerRightButton");
    // A already steers left, so taking it for the right hands D back to the left: A/D becomes D/A.
    // Both labels must change although only the right button was clicked.
    PressKey("A");
    EXPECT_EQ(accessibility->SteerKey(SteerSide::Right), "A");
    EXPECT_EQ(accessibility->SteerKey(SteerSide::Left), "D") << "the keys swap";
    EXPECT_EQ(TextOf(window, "SteerLeftButton.Value.Text"), "D");
    EXPECT_EQ(TextOf(window, "SteerRightButton.Value.Text"), "A");
    EXPECT_NE(TextOf(window, "KeyHint").find("swap"), std::string::npos)
        << TextOf(window, "KeyHint");
}

TEST_F(SettingsWindowTest, TheLanguageButtonStepsThroughTheLanguagesAndEveryLabelFollows) {
    Boot();
    engine::Object& window = Open<SettingsWindow>();
    EXPECT_EQ(TextOf(window, "LanguageButton.Value.Text"), "English");
    // One full cycle from English, in the order the button must follow; the fifth press comes back
    // to "en".
    const std::vector<std::pair<const char*, const char*>> steps{{"ja", "設定"},
                                                                 {"ru", "Настройки"},
                                                                 {"uk", "Налаштування"},
                                                                 {"zh", "设置"},
                                                                 {"en", "Settings"}};
    for (const auto& [code, title] : steps) {
        SCOPED_TRACE(code);
        Click(window, "LanguageButton");
        Frames(1);
        // The preference holds the code with its quotation marks, so "ja" is stored as four
        // characters.
        EXPECT_EQ(engine->GetPrefs().GetString("language"), std::string("\"") + code + "\"");
        EXPECT_EQ(TextOf(window, "Title"), title);
    }
    // The loop ended on English, so this sixth press selects Japanese again.
    Click(window, "LanguageButton");
    Frames(1);
    // The texts the window writes itself are redone in the new language too.
    EXPECT_EQ(TextOf(window, "KeyHint"), "矢印キーでもいつでも曲がれます");
    EXPECT_EQ(TextOf(window, "PaletteButton.Value.Text"), "標準");
    EXPECT_EQ(TextOf(window, "LanguageButton.Value.Text"), "日本語");
}

}  // namespace
}  // namespace hexfall::test
