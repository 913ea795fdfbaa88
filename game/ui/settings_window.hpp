#pragma once

#include <optional>
#include <string>

#include "core/device/accessibility_manager.hpp"
#include "core/ui/windows/base_window.hpp"
#include "engine/ui/key_capture.hpp"

namespace vinto::game::Ui {

/// The settings opened from the main menu, above it: "SoundButton" mutes and unmutes the game's
/// sounds (music is left alone), "VibroButton" switches haptic feedback, each showing its
/// "EnabledIcon" or "DisabledIcon"; "IAPRestoreButton" (shown only where the store can restore)
/// restores purchases; "PrivacyPolicyButton" opens the policy in the system browser. The
/// standard "CloseButton" closes it. The sound, restore and privacy buttons are required
/// (Init throws std::runtime_error without them); the others are optional.
///
/// Accessibility (AccessibilityManager, applied at once): "PaletteButton" switches the tile
/// palette, its "PaletteButton.Value" naming it; "UiScaleDownButton" and "UiScaleUpButton"
/// step the UI size, shown in "UiScaleValue" (the window moves so that the button pressed stays
/// where it was); "SteerLeftButton" and "SteerRightButton" show
/// their key in ".Value" and, pressed, bind the next key pressed (Esc calls it off; the other
/// side's key swaps over; reserved keys are refused), telling what happened in "KeyHint".
/// "LanguageButton" switches the language of every text, its ".Value" naming the language.
class SettingsWindow : public core::UI::Windows::BaseWindow {
  public:
    /// The key of the hint shown while no key press has anything to say.
    static constexpr const char* KEY_HINT = "Settings.KeyHint";

    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    void Init() override;
    /// Calls off a key capture still waiting.
    void Destroy() override;

  private:
    using SteerSide = core::Managers::Accessibility::SteerSide;

    void CheckSoundIcons();
    void CheckVibroIcons();
    void OnSoundButtonClick();
    void OnVibroButtonClick();
    void OnIAPRestoreButtonClick();
    void OnPrivacyPolicyButtonClick();
    /// Below `button`: "EnabledIcon" shown when `enabled`, "DisabledIcon" otherwise.
    void ShowIcons(const std::string& button, bool enabled);

    void InitAccessibility();
    void ShowAccessibility();
    void OnPaletteButtonClick();
    /// Steps the UI size, keeping `button` (the one pressed) where it is on screen.
    void OnUiScaleStep(const char* button, int steps);
    void OnSteerButtonClick(SteerSide side);
    void OnKeyCaptured(SteerSide side, const std::optional<std::string>& key);
    /// Shows the next language the game has (after the last, the first) and keeps the choice.
    void OnLanguageButtonClick();
    /// The text of the label at `path`, when the template has it.
    void SetLabel(const std::string& path, const std::string& text);

    engine::ui::KeyCapture* _capture = nullptr;
    std::optional<SteerSide> _capturing;
};

}  // namespace vinto::game::Ui
