/*
 * Turns one game event into one ReportEvent call and flushes the SDK's buffer right after it.
 * Params is optional, so its entries are copied into a local parameter set that simply stays empty
 * without them.
 */
#include "core/analytics/appmetrica_analytics_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/services/app_events_service.hpp"

namespace vinto::core::Managers::Analytics {

void AppmetricaAnalyticsManager::SendEvent(const AnalyticsEvent& analyticsEvent) {
    engine::services::AnalyticsParams parameters;
    if (analyticsEvent.Params)
        parameters.insert(analyticsEvent.Params->begin(), analyticsEvent.Params->end());
    auto& sdk = GetEngine().GetSubsystem<engine::services::EventReportingService>();
    sdk.ReportEvent(analyticsEvent.Name, parameters);
    sdk.SendEventsBuffer();
}

}  // namespace vinto::core::Managers::Analytics
