// A room's recording from a file: any bytes either fail to decode or decode to a recording that
// encodes back to exactly those bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "game/net/room_recording.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    if (const auto recording =
            vinto::game::net::DecodeRoomRecording(std::span<const std::uint8_t>(data, size), why)) {
        const auto again = vinto::game::net::EncodeRoomRecording(*recording);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data))
            std::abort();
    }
    return 0;
}
