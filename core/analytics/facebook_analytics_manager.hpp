#pragma once

#include <string>

#include "core/analytics/base_analytics_manager.hpp"
#include "engine/core/routine.hpp"

namespace vinto::core::Managers::Analytics {

/// The provider over the social network's app-events SDK. Its SDK initialises asynchronously;
/// every event waits in its own routine (checked at the end of each frame) until the SDK is
/// ready, so none is dropped. Event names reach the service with every ":" replaced by "_",
/// without parameters. Routines run on this component and end with it.
class FacebookAnalyticsManager : public BaseAnalyticsManager {
  public:
    static constexpr const char* REGISTRATION_EVENT = "fb_mobile_complete_registration";
    static constexpr const char* TUTORIAL_EVENT = "fb_mobile_tutorial_completion";

    void Init() override;
    void SendEvent(const AnalyticsEvent& analyticsEvent) override;
    void SendRegistrationCompleted() override;
    void SendTutorialCompleted() override;
    /// On resume the app is activated again, as at Init.
    void PauseChanged(bool pauseStatus) override;

    /// The name with every ":" replaced by "_".
    [[nodiscard]] static std::string AppEventName(std::string name);

  private:
    engine::Routine LogWhenReady(std::string appEvent);
};

}  // namespace vinto::core::Managers::Analytics
