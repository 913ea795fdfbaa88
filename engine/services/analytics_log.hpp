#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/subsystem.hpp"
#include "engine/services/analytics_value.hpp"

namespace engine {
class Engine;
}

namespace engine::services {

/// Where the local analytics services deliver: one JSON line per event appended to
/// `analytics.jsonl` in the data directory, for example
/// {"provider":"appmetrica","name":"level_start","time":1700000000,
///  "params":{"level":{"type":"int","value":1}}}
/// ("time" is UTC epoch seconds of the engine's clock). Each line is flushed as it is written, so
/// a crash loses nothing delivered before it. Without a data directory nothing is written. The
/// latest deliveries are also kept in memory (at most HISTORY of them). Main thread only.
class AnalyticsLog : public Subsystem {
  public:
    static constexpr std::size_t HISTORY = 1000;
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    struct Delivery {
        std::string provider;
        std::string name;
        AnalyticsParams params;
    };

    explicit AnalyticsLog(Engine& engine);

    void Deliver(const std::string& provider, const std::string& name,
                 const AnalyticsParams& params);

    [[nodiscard]] const std::deque<Delivery>& Deliveries() const { return _history; }
    /// The file written, or empty without a data directory.
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }

  private:
    Engine& _engine;
    std::filesystem::path _file;
    std::ofstream _out;
    bool _failed = false;
    std::deque<Delivery> _history;
};

}  // namespace engine::services
