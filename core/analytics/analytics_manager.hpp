#pragma once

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

    void Awake() override;
    void OnApplicationPause(bool paused) override;

  private:
    std::vector<engine::Ref<BaseAnalyticsManager>> _managers;
};

}  // namespace vinto::core::Managers::Analytics
