#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/core/subsystem.hpp"

namespace engine {
class Engine;
}

namespace engine::services {

/// Where the values of a fetch came from.
enum class ConfigOrigin {
    Default,  ///< nothing fetched and nothing cached: the configuration is empty
    Cached,   ///< the last values the server delivered, kept from an earlier run
    Remote,   ///< fresh from the server
};

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
};

/// The delivered key-value texts of the application.
class RuntimeConfig {
  public:
    [[nodiscard]] bool HasKey(std::string_view key) const { return _values.contains(key); }
    /// The key's text, or `defaultValue` when the key is missing.
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue = {}) const;
    [[nodiscard]] const std::map<std::string, std::string, std::less<>>& Values() const {
        return _values;
    }

  private:
    friend class RemoteConfigService;
    std::map<std::string, std::string, std::less<>> _values;
};

/// Attributes sent with a fetch (none are used by the local server).
using ConfigAttributes = std::map<std::string, std::string>;

/// A local remote-configuration service whose "server" is a file: a JSON object whose members
/// are the keys (a string member is the key's text; any other value stands for its JSON text).
/// A fetch completes `fetchDelaySeconds` of real time later, in the frame loop: from the server
/// when the file is there and is such an object (the values are then also cached beside it),
/// else from the cache of an earlier server delivery, else from defaults (no keys). A server
/// file that cannot be read is logged with the reason and counts as unreachable. Main thread
/// only.
class RemoteConfigService : public Subsystem {
  public:
    static constexpr const char* SERVER_FILE_NAME = "remote_config.json";
    static constexpr const char* CACHE_FILE_NAME = "remote_config.cache.json";

    /// Server file and cache in the data directory (none without one).
    explicit RemoteConfigService(Engine& engine);

    /// The file that plays the server; empty means no server.
    std::filesystem::path serverFile;
    /// Where server deliveries are cached; empty means no cache.
    std::filesystem::path cacheFile;
    double fetchDelaySeconds = 0.3;

    /// Raised when a fetch has completed, after the configuration was replaced.
    Event<const ConfigResponse&> FetchCompleted;

    /// Asks for the current values; several requests before completion complete once.
    void FetchConfigs(const ConfigAttributes& userAttributes,
                      const ConfigAttributes& appAttributes);
    [[nodiscard]] bool IsFetching() const { return _fetching; }
    [[nodiscard]] const RuntimeConfig& AppConfig() const { return _appConfig; }

    void AfterUpdate() override;

  private:
    void Complete();

    Engine& _engine;
    RuntimeConfig _appConfig;
    bool _fetching = false;
    double _completeAt = 0;
};

}  // namespace engine::services
