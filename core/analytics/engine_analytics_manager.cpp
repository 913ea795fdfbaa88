/*
 * Passes only the event's name to the engine's analytics service; Params is dropped, and the other
 * calls keep the base's empty bodies.
 */
#include "core/analytics/engine_analytics_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/services/app_events_service.hpp"

namespace vinto::core::Managers::Analytics {

void EngineAnalyticsManager::SendEvent(const AnalyticsEvent& analyticsEvent) {
    GetEngine().GetSubsystem<engine::services::EngineAnalyticsService>().CustomEvent(
        analyticsEvent.Name);
}

}  // namespace vinto::core::Managers::Analytics
