#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vinto::game::net {

/// The UDP port a room listens on unless told otherwise.
inline constexpr std::uint16_t kDefaultPort = 7457;

/// Where a client joins a room, and the host's secret when it hosts that room.
struct JoinTarget {
    std::string host;  ///< a name or an address (an IPv6 one without its brackets)
    std::uint16_t port = kDefaultPort;
    std::string hostToken;
};

/// "HOST", "HOST:PORT", "[v6]" or "[v6]:PORT" as a target (no token); none with `why` set when
/// the text is none of these or the port is not 1 ... 65535.
[[nodiscard]] std::optional<JoinTarget> ParseJoinTarget(std::string_view text, std::string& why);

}  // namespace vinto::game::net
