/*
 * Fans each analytics call out to the attached providers, subject to the player's consent. The
 * send methods wrap their call in a Delivery, a function that takes one provider, and pass it to
 * Dispatch. Dispatch either queues it in _held or runs it on each provider, and SendHeld empties
 * that queue once consent is there. Because whole calls are queued, different kinds of event keep
 * their common order.
 */
#include "core/analytics/analytics_manager.hpp"

#include <utility>

#include "core/analytics/appmetrica_analytics_manager.hpp"
#include "core/analytics/facebook_analytics_manager.hpp"
#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/privacy_manager.hpp"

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

bool AnalyticsManager::ConsentGiven() const {
    GameManager* registry = GameManager::instance();
    // Both containers are needed for the answer: the static one holds the privacy parameters, the
    // dynamic one the player's acceptance.
    if (!registry || !registry->HasManager<Data::Dynamic::DynamicDataContainer>() ||
        !registry->HasManager<Data::Static::StaticDataContainer>())
        return true;
    return Privacy::PrivacyManager::IsAccepted(
        registry->GetManager<Data::Static::StaticDataContainer>()->PrivacyParams,
        registry->GetManager<Data::Dynamic::DynamicDataContainer>()->Privacy);
}

void AnalyticsManager::SendHeld() {
    if (_held.empty() || !ConsentGiven())
        return;
    // The queue is emptied before anything is delivered, so a provider that sends an event from
    // inside a delivery cannot make the held ones go out twice.
    std::vector<Delivery> held = std::exchange(_held, {});
    for (const Delivery& delivery : held)
        for (BaseAnalyticsManager* provider : Managers())
            delivery(*provider);
}

void AnalyticsManager::Dispatch(Delivery delivery) {
    if (!ConsentGiven()) {
        if (_held.size() < HELD_LIMIT)
            _held.push_back(std::move(delivery));
        return;
    }
    // Older events go first; without this call a new event could overtake those still waiting.
    SendHeld();
    for (BaseAnalyticsManager* provider : Managers())
        delivery(*provider);
}

void AnalyticsManager::SendEvent(const AnalyticsEvent& analyticsEvent) {
    // The event is captured by value, since a held delivery can run long after the caller's object
    // is gone.
    Dispatch(
        [analyticsEvent](BaseAnalyticsManager& provider) { provider.SendEvent(analyticsEvent); });
}

void AnalyticsManager::SendProgressionEvent(const AnalyticsProgressionEvent& analyticsEvent) {
    Dispatch([analyticsEvent](BaseAnalyticsManager& provider) {
        provider.SendProgressionEvent(analyticsEvent);
    });
}

void AnalyticsManager::SendRegistrationCompleted() {
    Dispatch([](BaseAnalyticsManager& provider) { provider.SendRegistrationCompleted(); });
}

void AnalyticsManager::SendTutorialCompleted() {
    Dispatch([](BaseAnalyticsManager& provider) { provider.SendTutorialCompleted(); });
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    for (BaseAnalyticsManager* provider : Managers())
        provider->PauseChanged(paused);
}

}  // namespace vinto::core::Managers::Analytics
