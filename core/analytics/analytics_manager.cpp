#include "core/analytics/analytics_manager.hpp"

#include "core/analytics/appmetrica_analytics_manager.hpp"
#include "core/analytics/facebook_analytics_manager.hpp"

namespace vinto::core::Managers::Analytics {

void AnalyticsManager::Awake() {
    _managers.clear();
    AddManager<FacebookAnalyticsManager>();
    AddManager<AppmetricaAnalyticsManager>();
    for (BaseAnalyticsManager* provider : Managers())
        provider->Init();
}

std::vector<BaseAnalyticsManager*> AnalyticsManager::Managers() const {
    std::vector<BaseAnalyticsManager*> providers;
    for (const auto& provider : _managers)
        if (BaseAnalyticsManager* p = provider.Get())
            providers.push_back(p);
    return providers;
}

void AnalyticsManager::SendEvent(const AnalyticsEvent& analyticsEvent) {
    for (BaseAnalyticsManager* provider : Managers())
        provider->SendEvent(analyticsEvent);
}

void AnalyticsManager::SendProgressionEvent(const AnalyticsProgressionEvent& analyticsEvent) {
    for (BaseAnalyticsManager* provider : Managers())
        provider->SendProgressionEvent(analyticsEvent);
}

void AnalyticsManager::SendRegistrationCompleted() {
    for (BaseAnalyticsManager* provider : Managers())
        provider->SendRegistrationCompleted();
}

void AnalyticsManager::SendTutorialCompleted() {
    for (BaseAnalyticsManager* provider : Managers())
        provider->SendTutorialCompleted();
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    for (BaseAnalyticsManager* provider : Managers())
        provider->PauseChanged(paused);
}

}  // namespace vinto::core::Managers::Analytics
