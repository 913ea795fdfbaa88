#pragma once

#include "core/analytics/analytics_event.hpp"

namespace vinto::core::Managers::Analytics {

/// An analytics provider: adapts the facade's events to one analytics service.
class IBaseAnalyticsManager {
  public:
    virtual ~IBaseAnalyticsManager() = default;
    virtual void Init() = 0;
    virtual void SendEvent(const AnalyticsEvent& analyticsEvent) = 0;
    virtual void SendProgressionEvent(const AnalyticsProgressionEvent& analyticsEvent) = 0;
    virtual void SendRegistrationCompleted() = 0;
    virtual void SendTutorialCompleted() = 0;
    /// True when the application goes to the background, false when it returns.
    virtual void PauseChanged(bool pauseStatus) = 0;
};

}  // namespace vinto::core::Managers::Analytics
