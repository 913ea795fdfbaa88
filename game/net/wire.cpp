/*
 * Writes and reads the byte layout of packets, with wider integers built from narrower ones, low
 * half first. On the reading side the bounds checks go through Take, and a failure sticks in one
 * flag that later reads see. Texts are also checked to be printable UTF-8 before they are handed
 * out.
 */
#include "game/net/wire.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vinto::game::net {

// 0x1234 goes out as 34 12.
void WireWriter::U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
}

void WireWriter::U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value));
    U16(static_cast<std::uint16_t>(value >> 16));
}

void WireWriter::Text(const std::string& text, std::size_t maxBytes) {
    // The loop below looks at the first byte left out. With "aé" (three bytes) and a limit of 2,
    // that byte is the second half of "é", so the length drops to 1 and only "a" is written.
    std::size_t length = std::min({text.size(), maxBytes, std::size_t{255}});
    // Never cut a character in two: back off over its continuation bytes.
    while (length > 0 && length < text.size() &&
           (static_cast<unsigned char>(text[length]) & 0xc0u) == 0x80u)
        --length;
    U8(static_cast<std::uint8_t>(length));
    _bytes.insert(_bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

void WireWriter::U64(std::uint64_t value) {
    U32(static_cast<std::uint32_t>(value));
    U32(static_cast<std::uint32_t>(value >> 32));
}

void WireWriter::F32(float value) {
    U32(std::bit_cast<std::uint32_t>(value));
}

bool WireReader::Take(std::size_t count) {
    // The position never passes the end, so the subtraction cannot wrap, as adding a large count
    // to the position could. Take only checks; the caller moves the position.
    if (!_ok || _bytes.size() - _at < count) {
        _ok = false;
        return false;
    }
    return true;
}

std::uint8_t WireReader::U8() {
    if (!Take(1))
        return 0;
    return _bytes[_at++];
}

std::uint16_t WireReader::U16() {
    if (!Take(2))
        return 0;
    const auto value = static_cast<std::uint16_t>(_bytes[_at] | (_bytes[_at + 1] << 8));
    _at += 2;
    return value;
}

std::uint32_t WireReader::U32() {
    // Two statements fix the order of the reads, which operands of one expression would not. If
    // only the low half is there, the result is 0, not half a value.
    const std::uint32_t low = U16();
    const std::uint32_t high = U16();
    return _ok ? low | (high << 16) : 0;
}

std::uint64_t WireReader::U64() {
    const std::uint64_t low = U32();
    const std::uint64_t high = U32();
    return _ok ? low | (high << 32) : 0;
}

float WireReader::F32() {
    const float value = std::bit_cast<float>(U32());
    // A failed U32 gives zero bits, which pass here as 0.0, but the reader has already failed.
    if (!std::isfinite(value)) {
        _ok = false;
        return 0.0f;
    }
    return value;
}

std::size_t WireReader::Count(std::size_t most) {
    const std::size_t count = U8();
    if (count > most)
        _ok = false;
    // A count above `most` becomes 0, so a loop over it does not run.
    return _ok ? count : 0;
}

std::string WireReader::Text(std::size_t maxBytes) {
    const std::size_t length = U8();
    if (!_ok || length > maxBytes || !Take(length)) {
        _ok = false;
        return {};
    }
    std::string text(reinterpret_cast<const char*>(_bytes.data() + _at), length);
    _at += length;
    if (!IsPrintableUtf8(text)) {
        _ok = false;
        return {};
    }
    return text;
}

bool IsPrintableUtf8(const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        std::size_t extra = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            if (lead < 0x20 || lead == 0x7f)
                return false;
            ++i;
            continue;
        }
        // Leads 0x80 to 0xbf are continuation bytes, and 0xc0 and 0xc1 could only begin overlong
        // forms, so they all fall through to the refusal.
        if (lead >= 0xc2 && lead <= 0xdf) {
            extra = 1;
            point = lead & 0x1fu;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            extra = 2;
            point = lead & 0x0fu;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            extra = 3;
            point = lead & 0x07u;
        } else {
            return false;
        }
        // The whole sequence must fit before its bytes are read: a lead as the last byte leaves
        // size - i at 1 and is refused.
        if (size - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((bytes[i + k] & 0xc0u) != 0x80u)
                return false;
            // Each continuation byte adds six bits: c3 a9 gives 3, then (3 << 6) | 0x29 = 0xe9,
            // "é".
            point = (point << 6) | (bytes[i + k] & 0x3fu);
        }
        // The lead alone does not rule out every overlong form: e0 81 81 yields 0x41, which is
        // below 0x800 and refused.
        const std::uint32_t smallest = extra == 1 ? 0x80u : extra == 2 ? 0x800u : 0x10000u;
        if (point < smallest || point > 0x10ffffu || (point >= 0xd800u && point <= 0xdfffu))
            return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace vinto::game::net
