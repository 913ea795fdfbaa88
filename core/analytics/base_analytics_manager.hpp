#pragma once

#include "core/analytics/i_base_analytics_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Managers::Analytics {

/// A provider component that ignores everything; providers override what their service takes.
class BaseAnalyticsManager : public engine::Component, public IBaseAnalyticsManager {
  public:
    void Init() override {}
    void SendEvent(const AnalyticsEvent& /*analyticsEvent*/) override {}
    void SendProgressionEvent(const AnalyticsProgressionEvent& /*analyticsEvent*/) override {}
    void SendRegistrationCompleted() override {}
    void SendTutorialCompleted() override {}
    void PauseChanged(bool /*pauseStatus*/) override {}
};

}  // namespace vinto::core::Managers::Analytics
