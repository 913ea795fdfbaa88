#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vinto::game::net {

/// A room's matches as one client received them: every packet the server sent it, with the
/// seconds since the session began at which it came. Played back through the same client, it
/// shows (and prints) the same matches, places and all.
struct RoomRecording {
    struct Entry {
        double at = 0.0;
        std::vector<std::uint8_t> packet;
        bool operator==(const Entry&) const = default;
    };
    std::string build;
    std::vector<Entry> entries;
    bool operator==(const RoomRecording&) const = default;
};

/// The most a recording may hold (bytes of packets): some hours of a room.
inline constexpr std::size_t kMaxRoomRecordingBytes = 256u << 20;

/// Whether `bytes` begin like a room recording.
[[nodiscard]] bool IsRoomRecording(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::vector<std::uint8_t> EncodeRoomRecording(const RoomRecording& recording);
/// The recording in `bytes`, or none with `why`: another format, cut short, times that go
/// back, a packet that is not a message of this protocol, more than kMaxRoomRecordingBytes.
[[nodiscard]] std::optional<RoomRecording> DecodeRoomRecording(std::span<const std::uint8_t> bytes,
                                                               std::string& why);

}  // namespace vinto::game::net
