#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vinto::game::net {

/// The version of the packets below. Peers of different versions or builds do not play
/// together: the simulation is only the same on the same build.
inline constexpr std::uint16_t kProtocolVersion = 1;
/// The first bytes of every packet: a stray datagram of another program is told apart at once.
inline constexpr std::uint16_t kPacketMagic = 0x4858;  // "HX"

inline constexpr std::size_t kMaxBuildBytes = 64;
inline constexpr std::size_t kMaxNicknameBytes = 48;
inline constexpr std::size_t kMaxSkinBytes = 32;
/// No packet of the game is larger; anything bigger is garbage.
inline constexpr std::size_t kMaxPacketBytes = 1200;

/// A client's first packet: who it is and what it runs.
struct Hello {
    std::uint16_t protocol = kProtocolVersion;
    std::string build;
    std::string nickname;
    std::string skin;  ///< the skin's identifier in the catalogue; empty for the base skin
    bool operator==(const Hello&) const = default;
};

/// The server took the client into its room, at `seat` of `seats`.
struct Welcome {
    std::uint8_t seat = 0;
    std::uint8_t seats = 0;
    bool operator==(const Welcome&) const = default;
};

enum class RefusalReason : std::uint8_t {
    OtherVersion = 1,   ///< another protocol version or build
    RoomFull = 2,       ///< every seat a person may take is taken
    MatchUnderway = 3,  ///< the room is playing; come back for the next match
    Malformed = 4,      ///< the hello could not be read
};

/// The server will not take the client; it says which versions met.
struct Refused {
    RefusalReason reason = RefusalReason::Malformed;
    std::uint16_t protocol = kProtocolVersion;
    std::string build;
    bool operator==(const Refused&) const = default;
};

/// A person's hands in one physics step of the match, as the client sends them. Throttle and
/// steering travel as whole numbers, so no value outside their ranges (or NaN) can arrive.
struct DriveStep {
    std::uint32_t step = 0;     ///< the match's physics step it is for
    std::uint8_t throttle = 0;  ///< 0 ... 255 for 0 ... 1
    std::int8_t steering = 0;   ///< -127 ... 127 for -1 ... 1
    bool operator==(const DriveStep&) const = default;

    [[nodiscard]] static DriveStep From(std::uint32_t step, float throttle, float steering);
    [[nodiscard]] float Throttle() const { return static_cast<float>(throttle) / 255.0f; }
    [[nodiscard]] float Steering() const;
};

using Message = std::variant<Hello, Welcome, Refused, DriveStep>;

/// The packet of `message`: magic, type, then its fields.
[[nodiscard]] std::vector<std::uint8_t> Encode(const Message& message);
/// The message in `packet`, or none when it is not one: another magic, an unknown type, a
/// field out of bounds, a text too long or not printable UTF-8, bytes missing or trailing, or
/// a packet over kMaxPacketBytes.
[[nodiscard]] std::optional<Message> Decode(std::span<const std::uint8_t> packet);

}  // namespace vinto::game::net
