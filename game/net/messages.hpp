#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vinto::game::net {

/// The version of the packets below. Peers of different versions or builds do not play
/// together: the simulation is only the same on the same build.
inline constexpr std::uint16_t kProtocolVersion = 2;
/// The first bytes of every packet: a stray datagram of another program is told apart at once.
inline constexpr std::uint16_t kPacketMagic = 0x4858;  // "HX"

inline constexpr std::size_t kMaxBuildBytes = 64;
inline constexpr std::size_t kMaxNicknameBytes = 48;
inline constexpr std::size_t kMaxSkinBytes = 32;
inline constexpr std::size_t kMaxHostTokenBytes = 64;
/// The most seats a room has: the largest match of the game.
inline constexpr std::size_t kMaxSeats = 21;
/// The most tiles one crumble message names; more in one step travel in several.
inline constexpr std::size_t kMaxTilesPerMessage = 200;
/// A match-begin's own seat for a peer that only watches (it joined while seats were dealt).
inline constexpr std::uint8_t kNoSeat = 0xff;
/// No packet of the game is larger; anything bigger is garbage. The largest is a match begin
/// of 21 seats with the longest nicknames and skins.
inline constexpr std::size_t kMaxPacketBytes = 4096;

/// A client's first packet: who it is and what it runs.
struct Hello {
    std::uint16_t protocol = kProtocolVersion;
    std::string build;
    std::string nickname;
    std::string skin;  ///< the skin's identifier in the catalogue; empty for the base skin
    /// The host's secret when this client hosts the room (it may start the match); else empty.
    std::string hostToken;
    bool operator==(const Hello&) const = default;
};

/// The server took the client into its room, at `seat` of the `seats` the room has; `host`
/// when its token made it the host.
struct Welcome {
    std::uint8_t seat = 0;
    std::uint8_t seats = 0;
    bool host = false;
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
    std::uint32_t step = 0;     ///< the sender's own count of physics steps, rising
    std::uint8_t throttle = 0;  ///< 0 ... 255 for 0 ... 1
    std::int8_t steering = 0;   ///< -127 ... 127 for -1 ... 1
    bool operator==(const DriveStep&) const = default;

    [[nodiscard]] static DriveStep From(std::uint32_t step, float throttle, float steering);
    [[nodiscard]] float Throttle() const { return static_cast<float>(throttle) / 255.0f; }
    [[nodiscard]] float Steering() const;
};

/// One seat of the room before the match: a person who joined, or a bot keeping it.
struct RosterSeat {
    bool person = false;
    std::string nickname;  ///< empty for a bot, named only when the match begins
    std::string skin;
    bool operator==(const RosterSeat&) const = default;
};

/// Who sits in the room, people first in the order they came, then the bots up to the match.
struct Roster {
    std::vector<RosterSeat> seats;  ///< at most kMaxSeats
    bool operator==(const Roster&) const = default;
};

/// Who drives a seat of a match, as the printouts name it.
enum class Pilot : std::uint8_t { Person = 0, EasyBot = 1, NormalBot = 2, HardBot = 3 };

/// One seat of a match as it begins.
struct MatchSeat {
    Pilot pilot = Pilot::EasyBot;
    std::string nickname;
    std::string skin;              ///< the catalogue's identifier; empty for the base skin
    std::array<float, 3> start{};  ///< where the character stands at first (m, finite)
    bool operator==(const MatchSeat&) const = default;
};

/// The server set a match up: everything a client needs to build the same arena.
struct MatchBegin {
    std::uint32_t match = 0;  ///< 1, 2, ... in the room's run
    std::uint64_t seed = 0;   ///< the arena's seed
    std::uint16_t level = 0;  ///< the level index the arena is built for
    std::uint8_t ownSeat = kNoSeat;
    /// Tiles of the built arena: a client that builds another number has another arena.
    std::uint16_t tileCount = 0;
    std::vector<MatchSeat> seats;  ///< 1 ... kMaxSeats
    bool operator==(const MatchBegin&) const = default;
};

/// The match moved on at the server's physics step `step` (counted from the match begin).
struct Phase {
    enum class Kind : std::uint8_t { Countdown = 1, Play = 2 };
    Kind kind = Kind::Countdown;
    std::uint32_t step = 0;
    bool operator==(const Phase&) const = default;
};

/// A tile of the arena: its floor and its index among that floor's cells.
struct TileId {
    std::uint8_t floor = 0;
    std::uint16_t cell = 0;
    bool operator==(const TileId&) const = default;
};

/// These tiles started crumbling at the server's step `step`.
struct TilesCrumble {
    std::uint32_t step = 0;
    std::vector<TileId> tiles;  ///< 1 ... kMaxTilesPerMessage
    bool operator==(const TilesCrumble&) const = default;
};

/// The rules gave `seat` a place: 0 is the winner; `standing` for the one who won by staying.
/// The time (ms of game time since play began) is what every printout shows.
struct PlaceGiven {
    std::uint8_t seat = 0;
    std::uint8_t place = 0;
    bool standing = false;
    std::uint32_t timeMs = 0;
    bool operator==(const PlaceGiven&) const = default;
};

/// One car in a snapshot, quantised: position in cm, rotation as a unit quaternion (x, y, z, w)
/// in 1/32767, velocity in cm/s.
struct CarState {
    enum Flag : std::uint8_t { kInPlay = 1, kGrounded = 2, kBotAtWheel = 4 };
    std::uint8_t seat = 0;
    std::uint8_t flags = 0;
    std::array<std::int16_t, 3> position{};
    std::array<std::int16_t, 4> rotation{0, 0, 0, 32767};
    std::array<std::int16_t, 3> velocity{};
    bool operator==(const CarState&) const = default;

    /// Metres, a unit quaternion (x, y, z, w) and m/s, clamped into what the wire holds.
    [[nodiscard]] static CarState From(std::uint8_t seat, std::uint8_t flags,
                                       const std::array<float, 3>& position,
                                       const std::array<float, 4>& rotation,
                                       const std::array<float, 3>& velocity);
    [[nodiscard]] std::array<float, 3> Position() const;
    [[nodiscard]] std::array<float, 4> Rotation() const;
    [[nodiscard]] std::array<float, 3> Velocity() const;
};

/// The cars as the server had them after its physics step `step`; `ackedDrive` is the newest
/// drive step of the receiver's that the server had applied by then (0: none yet).
struct Snapshot {
    std::uint32_t step = 0;
    std::uint32_t ackedDrive = 0;
    std::vector<CarState> cars;  ///< at most kMaxSeats
    bool operator==(const Snapshot&) const = default;
};

/// The host asks for the match to start now.
struct StartRequest {
    bool operator==(const StartRequest&) const = default;
};

using Message = std::variant<Hello, Welcome, Refused, DriveStep, Roster, MatchBegin, Phase,
                             TilesCrumble, PlaceGiven, Snapshot, StartRequest>;

/// The packet of `message`: magic, type, then its fields.
[[nodiscard]] std::vector<std::uint8_t> Encode(const Message& message);
/// The message in `packet`, or none when it is not one: another magic, an unknown type, a
/// field out of bounds, a text too long or not printable UTF-8, bytes missing or trailing, or
/// a packet over kMaxPacketBytes.
[[nodiscard]] std::optional<Message> Decode(std::span<const std::uint8_t> packet);
/// The protocol version a hello packet announces, read before the rest so that a hello of
/// another version (whose layout may differ) can still be told which versions met.
[[nodiscard]] std::optional<std::uint16_t> HelloProtocol(std::span<const std::uint8_t> packet);

}  // namespace vinto::game::net
