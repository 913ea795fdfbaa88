// Packets from the network: any bytes either fail to decode or decode to a message that encodes
// back to exactly those bytes, and the peer guard takes them without trouble.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/net/messages.hpp"
#include "game/net/peer_guard.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> packet(data, size);
    if (const auto message = vinto::game::net::Decode(packet)) {
        const auto again = vinto::game::net::Encode(*message);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data))
            std::abort();
    }
    vinto::game::net::PeerGuard guard;
    for (int i = 0; i < 3; ++i)
        (void)guard.Admit(packet, i * 0.01);
    return 0;
}
