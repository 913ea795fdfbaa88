#pragma once

#include <string>

#include "core/ui/windows/base_window.hpp"

namespace vinto::game::Ui {

/// The settings opened from the main menu, above it: "SoundButton" mutes and unmutes the game's
/// sounds (music is left alone), "VibroButton" switches haptic feedback, each showing its
/// "EnabledIcon" or "DisabledIcon"; "IAPRestoreButton" (shown only where the store can restore)
/// restores purchases; "PrivacyPolicyButton" opens the policy in the system browser. The
/// standard "CloseButton" closes it. The sound, restore and privacy buttons are required
/// (Init throws std::runtime_error without them); the vibration button is optional.
class SettingsWindow : public core::UI::Windows::BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    void Init() override;
    void Destroy() override {}

  private:
    void CheckSoundIcons();
    void CheckVibroIcons();
    void OnSoundButtonClick();
    void OnVibroButtonClick();
    void OnIAPRestoreButtonClick();
    void OnPrivacyPolicyButtonClick();
    /// Below `button`: "EnabledIcon" shown when `enabled`, "DisabledIcon" otherwise.
    void ShowIcons(const std::string& button, bool enabled);
};

}  // namespace vinto::game::Ui
