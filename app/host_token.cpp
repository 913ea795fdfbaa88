/*
 * Draws 16 bytes from the kernel and spells them as 32 lowercase hexadecimal digits.
 */
#include "app/host_token.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace hexfall {

std::string NewHostToken() {
    std::array<unsigned char, 16> bytes{};
    std::size_t got = 0;
    // getrandom may hand over fewer bytes than asked, so the loop continues at the first unfilled
    // byte.
    while (got < bytes.size()) {
        const ssize_t read = getrandom(bytes.data() + got, bytes.size() - got, 0);
        // A signal that interrupts the call is no failure: the same remainder is asked for again.
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            throw std::runtime_error(std::string("no random bytes for the host's secret: ") +
                                     std::strerror(errno));
        got += static_cast<std::size_t>(read);
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char byte : bytes) {
        // High half first: 0x3f becomes "3", then "f".
        token += kDigits[byte >> 4];
        token += kDigits[byte & 0xF];
    }
    return token;
}

}  // namespace hexfall
