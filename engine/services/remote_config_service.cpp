#include "engine/services/remote_config_service.hpp"

#include <exception>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_read.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/json_depth.hpp"
#include "engine/core/log.hpp"
#include "engine/core/private_files.hpp"

namespace engine::services {
namespace {

using Values = std::map<std::string, std::string, std::less<>>;

// A configuration is a few keys of short texts; a file past this is no configuration.
constexpr std::size_t kMaxConfigBytes = 1024 * 1024;

/// The file's keys, or none (with the reason in `why`) when it is missing or not a JSON object.
std::optional<Values> ReadValues(const std::filesystem::path& file, std::string& why) {
    // The file comes from outside: only a regular file of a bounded size is read, so that a
    // FIFO or a device in its place can neither hang the game nor fill its memory.
    const files::BoundedRead read = files::ReadBoundedFile(file, kMaxConfigBytes);
    if (read.status == files::BoundedRead::Status::Missing) {
        why = "missing";
        return std::nullopt;
    }
    if (read.status == files::BoundedRead::Status::Refused) {
        why = "unreadable (" + read.why + ")";
        return std::nullopt;
    }
    const std::string& text = read.bytes;
    // A value nested deep enough would overflow the stack when it is parsed or written back.
    if (JsonNestingDepth(text) > kMaxUntrustedJsonDepth) {
        why = "nested deeper than " + std::to_string(kMaxUntrustedJsonDepth) + " levels";
        return std::nullopt;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        why = std::string("not JSON: ") + e.what();
        return std::nullopt;
    }
    if (!document.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : document.items())
        values[key] = value.is_string()
                          ? value.get<std::string>()
                          : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return values;
}

// Written like the preferences (temporary file, sync, rename; mode 0600): a crash leaves the
// last cache or the new one, and the values are nobody else's.
void WriteCache(const std::filesystem::path& file, const Values& values) {
    // Starts as an object, since an empty set of values would otherwise be written as null, which
    // ReadValues() rejects.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values)
        document[key] = value;
    std::string why;
    // A failed write only costs the cache; the fetched values are still used.
    if (!files::ReplaceFile(
            file, document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), why))
        log::Warning("RemoteConfigService: cannot write the cache: " + why);
}

}  // namespace

std::string RuntimeConfig::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = _values.find(key);
    // A key that is present with an empty text returns that empty text, not the default.
    return it == _values.end() ? std::string(defaultValue) : it->second;
}

RemoteConfigService::RemoteConfigService(Engine& engine) : _engine(engine) {
    const auto& dir = engine.Config().dataDir;
    // Both paths stay empty, so unless they are set later each fetch ends with
    // ConfigOrigin::Default.
    if (dir.empty())
        return;
    serverFile = dir / SERVER_FILE_NAME;
    cacheFile = dir / CACHE_FILE_NAME;
}

void RemoteConfigService::FetchConfigs(const ConfigAttributes& /*userAttributes*/,
                                       const ConfigAttributes& /*appAttributes*/) {
    // A request during a running fetch does not move its deadline: asked at 20.0 and 20.2 with a
    // delay of 0.3, the fetch completes once, from 20.3 on.
    if (_fetching)
        return;
    _fetching = true;
    _completeAt = _engine.GetTime().realtimeSinceStartup + fetchDelaySeconds;
}

void RemoteConfigService::AfterUpdate() {
    if (_fetching && _engine.GetTime().realtimeSinceStartup >= _completeAt)
        Complete();
}

void RemoteConfigService::Complete() {
    // Cleared before the listeners run, so that one of them may start the next fetch.
    _fetching = false;
    ConfigResponse response;
    std::string why = "no server";
    std::optional<Values> values;
    if (!serverFile.empty())
        values = ReadValues(serverFile, why);
    if (values) {
        response.requestOrigin = ConfigOrigin::Remote;
        if (!cacheFile.empty())
            WriteCache(cacheFile, *values);
        log::Info("RemoteConfigService: " + std::to_string(values->size()) + " value(s) from " +
                  serverFile.string());
    } else {
        // No server or no file is an ordinary offline case and stays silent; a file that is there
        // but unusable is reported.
        if (why != "missing" && why != "no server")
            log::Warning("RemoteConfigService: server file " + serverFile.string() + " is " + why +
                         "; using cached or default values");
        std::string cacheWhy;
        if (!cacheFile.empty())
            values = ReadValues(cacheFile, cacheWhy);
        // A cache that cannot be read counts as no cache.
        response.requestOrigin = values ? ConfigOrigin::Cached : ConfigOrigin::Default;
    }
    // The whole set is replaced, not merged: keys absent from this result are gone, and with
    // neither source nothing remains. This comes before the event, so listeners already read the
    // new values.
    _appConfig._values = values ? std::move(*values) : Values{};
    // A listener's exception is logged here instead of escaping into the frame loop.
    try {
        FetchCompleted.Invoke(response);
    } catch (const std::exception& e) {
        log::Error(std::string("RemoteConfigService: a fetch listener failed: ") + e.what());
    }
}

}  // namespace engine::services
