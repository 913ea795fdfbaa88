/*
 * Turns a room recording into bytes and back: a header with magic, format, protocol and build,
 * then a counted list of timed packets. Decoding reads the fields in the order encoding wrote them
 * and gives up at the first one that does not hold, with the reason in `why`. Packets are stored
 * as they came, and are decoded on loading only to check them.
 */
#include "game/net/room_recording.hpp"

#include <cmath>

#include "game/net/messages.hpp"
#include "game/net/wire.hpp"

namespace vinto::game::net {
namespace {

// Written low byte first, as 48 58 52 4d, so the letters stand reversed in the number.
constexpr std::uint32_t kMagic = 0x4d525848;  // "HXRM"
constexpr std::uint16_t kFormat = 1;

}  // namespace

bool IsRoomRecording(std::span<const std::uint8_t> bytes) {
    WireReader in(bytes);
    return in.U32() == kMagic && in.Ok();
}

std::vector<std::uint8_t> EncodeRoomRecording(const RoomRecording& recording) {
    WireWriter out;
    out.U32(kMagic);
    out.U16(kFormat);
    out.U16(kProtocolVersion);
    out.Text(recording.build, kMaxBuildBytes);
    out.U32(static_cast<std::uint32_t>(recording.entries.size()));
    for (const RoomRecording::Entry& entry : recording.entries) {
        // Milliseconds are finer than any frame that shows them.
        out.U32(static_cast<std::uint32_t>(std::lround(std::max(0.0, entry.at) * 1000.0)));
        out.U16(static_cast<std::uint16_t>(entry.packet.size()));
        for (const std::uint8_t byte : entry.packet)
            out.U8(byte);
    }
    return out.Take();
}

std::optional<RoomRecording> DecodeRoomRecording(std::span<const std::uint8_t> bytes,
                                                 std::string& why) {
    if (bytes.size() > kMaxRoomRecordingBytes) {
        why = "larger than any recording of a room";
        return std::nullopt;
    }
    WireReader in(bytes);
    if (in.U32() != kMagic || in.U16() != kFormat || !in.Ok()) {
        why = "not a recording of a room";
        return std::nullopt;
    }
    if (const std::uint16_t protocol = in.U16(); protocol != kProtocolVersion) {
        why = "recorded with protocol " + std::to_string(protocol) + ", this build speaks " +
              std::to_string(kProtocolVersion);
        return std::nullopt;
    }
    RoomRecording recording;
    recording.build = in.Text(kMaxBuildBytes);
    const std::uint32_t count = in.U32();
    std::uint32_t last = 0;
    // The count comes from the data, so no space is reserved for it. If the build or the count
    // could not be read, the loop is skipped and the Done() check below reports it.
    for (std::uint32_t i = 0; i < count && in.Ok(); ++i) {
        const std::uint32_t ms = in.U32();
        const std::size_t size = in.U16();
        // Equal times pass: 0, 20, 20 is in order, 20 followed by 19 is not. The size is checked
        // here, before it is used to reserve memory.
        if (!in.Ok() || ms < last || size > kMaxPacketBytes) {
            why = "entry " + std::to_string(i + 1) + " is out of order or too large";
            return std::nullopt;
        }
        last = ms;
        RoomRecording::Entry entry;
        entry.at = ms / 1000.0;
        entry.packet.reserve(size);
        for (std::size_t k = 0; k < size; ++k)
            entry.packet.push_back(in.U8());
        // Reads past the end push zeros, so Ok() is asked before the packet is decoded.
        if (!in.Ok() || !Decode(entry.packet)) {
            why = "entry " + std::to_string(i + 1) + " is not a message of the game";
            return std::nullopt;
        }
        recording.entries.push_back(std::move(entry));
    }
    if (!in.Done()) {
        why = "cut short, or bytes after its end";
        return std::nullopt;
    }
    return recording;
}

}  // namespace vinto::game::net
