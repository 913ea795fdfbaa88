#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/subsystem.hpp"
#include "engine/services/analytics_value.hpp"

namespace engine {
class Engine;
}

namespace engine::services {

/// A local stand-in for a social network's app-events SDK. Initialisation is asynchronous: it
/// completes `initDelaySeconds` of real time after Init(), in the frame loop, and then runs the
/// completion callbacks of every Init() call made meanwhile. Logged app events are delivered to
/// the AnalyticsLog as provider "facebook"; an event logged before initialisation is refused
/// (logged as an error), as the SDK refuses it. Main thread only.
class AppEventsService : public Subsystem {
  public:
    static constexpr const char* PROVIDER = "facebook";

    explicit AppEventsService(Engine& engine);

    /// Real seconds from Init() to initialised; applies to Init() calls made later.
    double initDelaySeconds = 0.5;

    [[nodiscard]] bool IsInitialized() const { return _initialized; }
    /// Starts initialising (once); `onInitComplete` runs when it is done, at once if it is.
    void Init(std::function<void()> onInitComplete);
    /// Counts an activation of the app (a session start); needs initialisation.
    void ActivateApp();
    [[nodiscard]] int Activations() const { return _activations; }
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                     const AnalyticsParams& parameters = {});

    void AfterUpdate() override;

  private:
    Engine& _engine;
    bool _initialized = false;
    bool _initializing = false;
    double _readyAt = 0;
    int _activations = 0;
    std::vector<std::function<void()>> _onInit;
};

/// A local stand-in for an event-reporting SDK: reported events wait in a buffer until
/// SendEventsBuffer() delivers them to the AnalyticsLog as provider "appmetrica", in report
/// order; whatever is still buffered when the engine ends is lost, as with the SDK. Main thread
/// only.
class EventReportingService : public Subsystem {
  public:
    static constexpr const char* PROVIDER = "appmetrica";

    explicit EventReportingService(Engine& engine);

    void ReportEvent(const std::string& name, const AnalyticsParams& parameters);
    void SendEventsBuffer();
    [[nodiscard]] std::size_t Buffered() const { return _buffer.size(); }

  private:
    Engine& _engine;
    std::vector<std::pair<std::string, AnalyticsParams>> _buffer;
};

/// The engine's own analytics service: custom events with a name, delivered at once to the
/// AnalyticsLog as provider "engine".
class EngineAnalyticsService : public Subsystem {
  public:
    static constexpr const char* PROVIDER = "engine";

    explicit EngineAnalyticsService(Engine& engine) : _engine(engine) {}
    void CustomEvent(const std::string& name, const AnalyticsParams& parameters = {});

  private:
    Engine& _engine;
};

}  // namespace engine::services
