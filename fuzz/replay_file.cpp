// The replay reader: any bytes give a replay that encodes back to the same bytes, or a
// ReplayError; nothing else (no crash, no other exception, no read past the end).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/match/replay_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vinto::game::match;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const Replay replay = DecodeReplay(bytes, "fuzz");
        if (EncodeReplay(replay) != bytes)
            std::abort();
    } catch (const ReplayError&) {
    }
    return 0;
}
