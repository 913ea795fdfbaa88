#pragma once

#include "core/analytics/base_analytics_manager.hpp"

namespace vinto::core::Managers::Analytics {

/// The provider over the event-reporting SDK: every event is reported with its name and all its
/// parameters (an empty map when it has none), then the SDK's buffer is sent at once.
class AppmetricaAnalyticsManager : public BaseAnalyticsManager {
  public:
    void SendEvent(const AnalyticsEvent& analyticsEvent) override;
};

}  // namespace vinto::core::Managers::Analytics
