// The replay reader: any bytes give a replay that encodes back to the same bytes, or a
// ReplayError; nothing else (no crash, no other exception, no read past the end). The bytes are
// tried as they are and, so that the fuzzer reaches past the checksum, once more with the
// length and checksum made to match them.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/match/replay_file.hpp"

namespace {

// Magic and format version, then the file's length and the CRC-32 of what follows.
constexpr std::size_t kLengthAt = 6;
constexpr std::size_t kBodyAt = 14;

void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xffu);
}

void Check(std::string_view bytes) {
    using namespace vinto::game::match;
    try {
        const Replay replay = DecodeReplay(bytes, "fuzz");
        if (EncodeReplay(replay) != bytes)
            std::abort();
    } catch (const ReplayError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    if (size >= kBodyAt) {
        std::string sealed(bytes);
        PutU32(sealed, kLengthAt, static_cast<std::uint32_t>(size));
        const auto* body = reinterpret_cast<const Bytef*>(sealed.data() + kBodyAt);
        PutU32(sealed, kLengthAt + 4,
               static_cast<std::uint32_t>(
                   crc32(crc32(0L, Z_NULL, 0), body, static_cast<uInt>(size - kBodyAt))));
        Check(sealed);
    }
    return 0;
}
