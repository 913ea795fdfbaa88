#include "game/net/join_target.hpp"

#include <charconv>

namespace vinto::game::net {
namespace {

std::optional<std::uint16_t> ParsePort(std::string_view text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<JoinTarget> ParseJoinTarget(std::string_view text, std::string& why) {
    JoinTarget target;
    std::string_view rest;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos || close == 1) {
            why = "an IPv6 address goes between [ and ]";
            return std::nullopt;
        }
        target.host = std::string(text.substr(1, close - 1));
        rest = text.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) {
            why = "expected :PORT after the ]";
            return std::nullopt;
        }
    } else {
        const std::size_t colon = text.find(':');
        if (colon != std::string_view::npos &&
            text.find(':', colon + 1) != std::string_view::npos) {
            why = "an IPv6 address goes between [ and ]";
            return std::nullopt;
        }
        target.host = std::string(text.substr(0, colon));
        if (colon != std::string_view::npos)
            rest = text.substr(colon);
    }
    if (target.host.empty()) {
        why = "no host given";
        return std::nullopt;
    }
    for (const char c : target.host)
        if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '@') {
            why = "'" + target.host + "' is not a host name or address";
            return std::nullopt;
        }
    if (!rest.empty()) {
        const auto port = ParsePort(rest.substr(1));
        if (!port) {
            why = "the port must be a number from 1 to 65535";
            return std::nullopt;
        }
        target.port = *port;
    }
    return target;
}

}  // namespace vinto::game::net
