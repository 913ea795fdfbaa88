/*
 * Logs events by name, without their parameters, through an SDK that may still be starting. Init
 * activates the app, at once or from the SDK's own callback, and runs again on each resume. Each
 * send starts a separate routine that waits frame by frame until the SDK is ready.
 */
#include "core/analytics/facebook_analytics_manager.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/services/app_events_service.hpp"

namespace vinto::core::Managers::Analytics {

using engine::services::AppEventsService;

void FacebookAnalyticsManager::Init() {
    auto& sdk = GetEngine().GetSubsystem<AppEventsService>();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
    } else {
        // The service outlives every component, so the callback may name it.
        sdk.Init([&sdk] { sdk.ActivateApp(); });
    }
}

void FacebookAnalyticsManager::PauseChanged(bool pauseStatus) {
    if (!pauseStatus)
        Init();
}

std::string FacebookAnalyticsManager::AppEventName(std::string name) {
    // For example, "level:3:win" is logged as "level_3_win".
    std::replace(name.begin(), name.end(), ':', '_');
    return name;
}

void FacebookAnalyticsManager::SendEvent(const AnalyticsEvent& analyticsEvent) {
    StartRoutine(LogWhenReady(AppEventName(analyticsEvent.Name)));
}

void FacebookAnalyticsManager::SendRegistrationCompleted() {
    StartRoutine(LogWhenReady(REGISTRATION_EVENT));
}

void FacebookAnalyticsManager::SendTutorialCompleted() {
    StartRoutine(LogWhenReady(TUTORIAL_EVENT));
}

// The name is taken by value because the routine can outlive the string its caller passed.
engine::Routine FacebookAnalyticsManager::LogWhenReady(std::string appEvent) {
    auto& sdk = GetEngine().GetSubsystem<AppEventsService>();
    while (!sdk.IsInitialized())
        co_await engine::WaitEndOfFrame{};
    sdk.LogAppEvent(appEvent);
}

}  // namespace vinto::core::Managers::Analytics
