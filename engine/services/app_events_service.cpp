/*
 * Forwards the calls of three analytics services to the AnalyticsLog, each under its own provider
 * name. They differ in when an event gets through: app events are dropped until the timed
 * initialisation has finished in AfterUpdate(), reported events wait until SendEventsBuffer() is
 * called, and custom events pass straight on.
 */
#include "engine/services/app_events_service.hpp"

#include <exception>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/services/analytics_log.hpp"

namespace engine::services {

AppEventsService::AppEventsService(Engine& engine) : _engine(engine) {}

void AppEventsService::Init(std::function<void()> onInitComplete) {
    if (_initialized) {
        if (onInitComplete)
            onInitComplete();
        return;
    }
    if (onInitComplete)
        _onInit.push_back(std::move(onInitComplete));
    // A further Init() while one is pending only adds its callback; the deadline of the first call
    // stands.
    if (_initializing)
        return;
    _initializing = true;
    // With the default delay, Init() at 10.0 completes in the first AfterUpdate() at or after
    // 10.5.
    _readyAt = _engine.GetTime().realtimeSinceStartup + initDelaySeconds;
}

void AppEventsService::ActivateApp() {
    if (!_initialized) {
        log::Error("AppEventsService: ActivateApp before initialisation");
        return;
    }
    ++_activations;
}

void AppEventsService::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                   const AnalyticsParams& parameters) {
    if (!_initialized) {
        log::Error("AppEventsService: \"" + name + "\" logged before initialisation, dropped");
        return;
    }
    AnalyticsParams params = parameters;
    // emplace keeps an existing entry, so a "_valueToSum" already in the caller's parameters wins
    // over `valueToSum`.
    if (valueToSum)
        params.emplace("_valueToSum", *valueToSum);
    _engine.GetSubsystem<AnalyticsLog>().Deliver(PROVIDER, name, params);
}

void AppEventsService::AfterUpdate() {
    if (!_initializing || _engine.GetTime().realtimeSinceStartup < _readyAt)
        return;
    // Both flags change before the callbacks run, so a callback may already log events, and an
    // Init() made inside one is answered at once.
    _initializing = false;
    _initialized = true;
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(_onInit);
    for (auto& callback : callbacks) {
        // Caught per callback, so one that fails does not keep the later ones from running.
        try {
            callback();
        } catch (const std::exception& e) {
            log::Error(std::string("AppEventsService: an initialisation callback failed: ") +
                       e.what());
        }
    }
}

EventReportingService::EventReportingService(Engine& engine) : _engine(engine) {}

void EventReportingService::ReportEvent(const std::string& name,
                                        const AnalyticsParams& parameters) {
    _buffer.emplace_back(name, parameters);
}

void EventReportingService::SendEventsBuffer() {
    auto& sink = _engine.GetSubsystem<AnalyticsLog>();
    std::vector<std::pair<std::string, AnalyticsParams>> due;
    // The buffer is emptied before the first delivery, so a later call cannot send these events
    // again.
    due.swap(_buffer);
    for (const auto& [name, params] : due)
        sink.Deliver(PROVIDER, name, params);
}

void EngineAnalyticsService::CustomEvent(const std::string& name,
                                         const AnalyticsParams& parameters) {
    _engine.GetSubsystem<AnalyticsLog>().Deliver(PROVIDER, name, parameters);
}

}  // namespace engine::services
