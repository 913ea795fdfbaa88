#pragma once

#include "core/analytics/base_analytics_manager.hpp"

namespace vinto::core::Managers::Analytics {

/// The provider over the engine's own analytics service: custom events by name, without
/// parameters. The game does not register it.
class EngineAnalyticsManager : public BaseAnalyticsManager {
  public:
    void SendEvent(const AnalyticsEvent& analyticsEvent) override;
};

}  // namespace vinto::core::Managers::Analytics
