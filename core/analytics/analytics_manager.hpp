#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "core/analytics/analytics_event.hpp"
#include "core/analytics/base_analytics_manager.hpp"
#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace vinto::core::Managers::Analytics {

/// The analytics facade: forwards every event to each provider in registration order. At
/// creation it attaches the Facebook and then the AppMetrica provider to its own object and
/// initialises them; application pause and resume reach every provider. Providers live on the
/// facade's object, as long as it.
///
/// Nothing reaches a provider before the player has consented: while the registry holds the
/// consent record and it is not accepted, events wait in memory (the oldest HELD_LIMIT of them,
/// in order) and go out when consent is given; a player who never consents sends nothing. A
/// registry without the consent record (a bare facade) delivers at once.
class AnalyticsManager : public engine::Component, public IBaseManager {
  public:
    /// Attaches a provider of type T and appends it to the list, without initialising it.
    template <class T>
    T* AddManager() {
        T* provider = GetGameObject().AddComponent<T>();
        _managers.emplace_back(provider);
        return provider;
    }

    void SendEvent(const AnalyticsEvent& analyticsEvent);
    void SendProgressionEvent(const AnalyticsProgressionEvent& analyticsEvent);
    /// The player's first start; the persistence manager calls it once.
    void SendRegistrationCompleted();
    void SendTutorialCompleted();

    [[nodiscard]] std::vector<BaseAnalyticsManager*> Managers() const;

    static constexpr std::size_t HELD_LIMIT = 1000;
    /// Whether events may be delivered now.
    [[nodiscard]] bool ConsentGiven() const;
    /// Delivers the events held for consent, if it is given now; the privacy manager calls it.
    void SendHeld();

    void Awake() override;
    void OnApplicationPause(bool paused) override;

  private:
    using Delivery = std::function<void(BaseAnalyticsManager&)>;
    /// Hands `delivery` to every provider now, or holds it until consent.
    void Dispatch(Delivery delivery);

    std::vector<engine::Ref<BaseAnalyticsManager>> _managers;
    std::vector<Delivery> _held;
};

}  // namespace vinto::core::Managers::Analytics
