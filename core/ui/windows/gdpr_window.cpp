/*
 * Publishes the policy and terms links as localization parameters and routes the window's buttons
 * to the privacy manager or the application. Init does the wiring; the click handlers run later
 * and look the privacy manager up afresh through Privacy(), so the window keeps no pointer to it.
 */
#include "core/ui/windows/gdpr_window.hpp"

#include <stdexcept>

#include "core/data/static/static_data_container.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/privacy_manager.hpp"
#include "core/ui/localization_manager.hpp"
#include "engine/ui/button.hpp"

namespace vinto::core::UI::Windows {
namespace {

// The game manager must exist before Init or a click handler runs, since its instance pointer is
// dereferenced directly.
Managers::GameManager& Registry() {
    return *Managers::GameManager::instance();
}

Managers::Privacy::PrivacyManager& Privacy() {
    return *Registry().GetManager<Managers::Privacy::PrivacyManager>();
}

}  // namespace

void GDPRWindow::Init() {
    const auto& params = Registry().GetManager<Data::Static::StaticDataContainer>()->PrivacyParams;
    auto* localization = Registry().GetManager<Managers::LocalizationManager>();
    localization->SetParameter("privacy_policy_link", params.PrivacyPolicyURL);
    localization->SetParameter("terms_of_service_link", params.TermsOfServiceURL);

    if (auto* button = FindElement<engine::ui::Button>("PrivacyPolicyButton"))
        button->onClick.Subscribe([this] { OnPrivacyPolicyButtonClick(); });
    if (auto* button = FindElement<engine::ui::Button>("TermsOfServiceButton"))
        button->onClick.Subscribe([this] { OnTermsOfServiceButtonClick(); });
    if (auto* button = FindElement<engine::ui::Button>("ExitButton"))
        button->onClick.Subscribe([this] { OnExitButtonClick(); });
    // Unlike the other buttons this one may not be missing: nothing else in the window calls
    // Accept(), so the player could never consent.
    auto* accept = FindElement<engine::ui::Button>("AcceptButton");
    if (!accept)
        throw std::runtime_error("GDPRWindow: the template has no AcceptButton");
    accept->onClick.Subscribe([this] { OnAcceptButtonClick(); });
}

void GDPRWindow::OnPrivacyPolicyButtonClick() {
    Privacy().OpenPrivacyPolicy();
}

void GDPRWindow::OnTermsOfServiceButtonClick() {
    Privacy().OpenTermsOfService();
}

void GDPRWindow::OnExitButtonClick() {
    GetEngine().GetApplication().Quit();
}

void GDPRWindow::OnAcceptButtonClick() {
    Privacy().Accept();
    // Closing comes last, so the handler does nothing more with the window once it has been told
    // to close.
    Close();
}

}  // namespace vinto::core::UI::Windows
