#include "engine/services/analytics_log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/private_files.hpp"

namespace engine::services {
namespace {

// The float as its shortest decimal text, read back as a double: 0.1f is written 0.1, not
// 0.10000000149011612.
double ShortestDouble(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = value;
    std::from_chars(buffer, result.ptr, widened);
    return widened;
}

nlohmann::ordered_json ValueJson(const AnalyticsValue& value) {
    nlohmann::ordered_json entry;
    entry["type"] = TypeName(value);
    std::visit(
        [&entry](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                entry["value"] = ShortestDouble(v);
            else
                entry["value"] = v;
        },
        value);
    return entry;
}

}  // namespace

const char* TypeName(const AnalyticsValue& value) {
    switch (value.index()) {
        case 0:
            return "int";
        case 1:
            return "uint";
        case 2:
            return "float";
        default:
            return "string";
    }
}

AnalyticsLog::AnalyticsLog(Engine& engine) : _engine(engine) {
    const auto& dir = engine.Config().dataDir;
    if (dir.empty())
        return;
    _file = dir / FILE_NAME;
    // The events name what the player did and when: the file is theirs alone, also when an
    // older version created it readable by everyone.
    std::string why;
    files::CreatePrivateDirectories(dir, why);
    if (const int fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    _out.open(_file, std::ios::app | std::ios::binary);
    if (!_out) {
        _failed = true;
        log::Error("AnalyticsLog: cannot open " + _file.string() + "; events stay in memory");
    }
}

void AnalyticsLog::Deliver(const std::string& provider, const std::string& name,
                           const AnalyticsParams& params) {
    _history.push_back({provider, name, params});
    if (_history.size() > HISTORY)
        _history.pop_front();
    if (!_out.is_open() || _failed)
        return;
    nlohmann::ordered_json line;
    line["provider"] = provider;
    line["name"] = name;
    line["time"] = _engine.GetTime().UtcNowSeconds();
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        line["params"][key] = ValueJson(value);
    // Texts from outside (names, skin identifiers) may hold invalid UTF-8: replace, never throw.
    _out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    _out.flush();
    if (!_out) {
        _failed = true;
        log::Error("AnalyticsLog: writing " + _file.string() + " failed; events stay in memory");
    }
}

}  // namespace engine::services
