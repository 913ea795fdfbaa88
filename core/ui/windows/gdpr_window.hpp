#pragma once

#include "core/ui/windows/base_info_window.hpp"
#include "engine/core/engine.hpp"

namespace vinto::core::UI::Windows {

/// The privacy consent window, opened on top by the privacy manager's consent check while the
/// player has not accepted. "AcceptButton" (required) records the acceptance and closes it;
/// "PrivacyPolicyButton" and "TermsOfServiceButton" open the documents in the system browser
/// and leave it on screen; "ExitButton" quits the game. The three are optional. None of the
/// message-box handling of BaseInfoWindow applies.
class GDPRWindow : public BaseInfoWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine) {
        return LoadTemplate(engine, "Prefabs/Windows/GDPRWindow");
    }

    /// Throws std::runtime_error when the template has no "AcceptButton".
    void Init() override;
    void Destroy() override {}

  private:
    void OnPrivacyPolicyButtonClick();
    void OnTermsOfServiceButtonClick();
    void OnExitButtonClick();
    void OnAcceptButtonClick();
};

}  // namespace vinto::core::UI::Windows
