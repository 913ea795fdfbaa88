/*
 * Ties the release of held analytics to the player's consent. Start makes sure the player's record
 * is loaded before Check reads it; Check then either releases the analytics or opens the consent
 * window, and Accept stores the answer and releases them too. No consent state is cached here:
 * Params and Record fetch it through the registry on each call.
 */
#include "core/managers/privacy_manager.hpp"

#include "core/analytics/analytics_manager.hpp"
#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/server_manager.hpp"
#include "core/ui/open_link.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/ui/windows/gdpr_window.hpp"
#include "engine/core/engine.hpp"

namespace vinto::core::Managers::Privacy {
namespace {

using Data::Static::Privacy::PrivacyStatus;

const Data::Static::PrivacyParamsStaticData& Params() {
    return GameManager::instance()->GetManager<Data::Static::StaticDataContainer>()->PrivacyParams;
}

Data::Dynamic::User::PrivacyData& Record() {
    return GameManager::instance()->GetManager<Data::Dynamic::DynamicDataContainer>()->Privacy;
}

void SendHeldAnalytics() {
    GameManager* registry = GameManager::instance();
    // GetManager throws for an unregistered type, so asking first makes analytics optional here.
    if (registry->HasManager<Analytics::AnalyticsManager>())
        registry->GetManager<Analytics::AnalyticsManager>()->SendHeld();
}

}  // namespace

void PrivacyManager::Start() {
    auto* server = GameManager::instance()->GetManager<ServerManager>();
    // OnUserLoaded is raised once, so subscribing after the load would wait forever; a record
    // already loaded is checked directly.
    if (server->UserLoaded()) {
        Check();
        return;
    }
    // The handler removes itself by the stored id; the zero then tells OnDestroy that nothing is
    // left to unsubscribe.
    _userLoaded = server->OnUserLoaded.Subscribe([this] {
        GameManager::instance()->GetManager<ServerManager>()->OnUserLoaded.Unsubscribe(_userLoaded);
        _userLoaded = 0;
        Check();
    });
}

void PrivacyManager::OnDestroy() {
    GameManager* registry = GameManager::instance();
    if (_userLoaded && registry && registry->HasManager<ServerManager>())
        registry->GetManager<ServerManager>()->OnUserLoaded.Unsubscribe(_userLoaded);
    _userLoaded = 0;
}

bool PrivacyManager::IsAccepted(const Data::Static::PrivacyParamsStaticData& params,
                                const Data::Dynamic::User::PrivacyData& record) {
    return !params.Enabled || record.Status() == PrivacyStatus::Accepted;
}

bool PrivacyManager::Accepted() const {
    return IsAccepted(Params(), Record());
}

void PrivacyManager::Check() {
    if (!AsksForConsent)
        return;
    if (Accepted()) {
        SendHeldAnalytics();
        OnChanged.Invoke();
        return;
    }
    GameManager::instance()->GetManager<UI::UiManager>()->OpenWindow<UI::Windows::GDPRWindow>(-1);
}

void PrivacyManager::Accept() {
    // The status is stored first, so an OnChanged listener that calls Accepted() already gets
    // true.
    Record().SetStatus(PrivacyStatus::Accepted);
    SendHeldAnalytics();
    OnChanged.Invoke();
}

void PrivacyManager::OpenPrivacyPolicy() {
    UI::OpenLinkOrTell(GetEngine(), Params().PrivacyPolicyURL);
}

void PrivacyManager::OpenTermsOfService() {
    UI::OpenLinkOrTell(GetEngine(), Params().TermsOfServiceURL);
}

}  // namespace vinto::core::Managers::Privacy
