#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vinto::game::net {

/// Writes the fixed little-endian layout of the game's packets.
class WireWriter {
  public:
    void U8(std::uint8_t value) { _bytes.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void U64(std::uint64_t value);
    void I8(std::int8_t value) { U8(static_cast<std::uint8_t>(value)); }
    void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
    /// The float's IEEE-754 bits.
    void F32(float value);
    /// A length byte and the text's bytes, at most `maxBytes` (≤ 255) of them: a longer text
    /// is cut at the last whole UTF-8 character that fits.
    void Text(const std::string& text, std::size_t maxBytes = 255);

    [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
    [[nodiscard]] std::vector<std::uint8_t> Take() { return std::move(_bytes); }

  private:
    std::vector<std::uint8_t> _bytes;
};

/// Reads a packet that came from anybody: every read is bounded by what is left, and the first
/// one that does not fit fails the reader for good (later reads give zeros), so a decoder
/// checks Ok() once at the end.
class WireReader {
  public:
    explicit WireReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::uint64_t U64();
    std::int8_t I8() { return static_cast<std::int8_t>(U8()); }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    /// A float written by WireWriter::F32; a NaN or an infinity fails the reader.
    float F32();
    /// A count written as one byte, refused when above `most`.
    std::size_t Count(std::size_t most);
    /// A text written by WireWriter::Text, refused when longer than `maxBytes` or not UTF-8.
    std::string Text(std::size_t maxBytes);

    [[nodiscard]] bool Ok() const { return _ok; }
    /// Everything was read and nothing failed: no bytes trail the message.
    [[nodiscard]] bool Done() const { return _ok && _at == _bytes.size(); }

  private:
    [[nodiscard]] bool Take(std::size_t count);

    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
    bool _ok = true;
};

/// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past
/// U+10FFFF) without control characters below U+0020.
[[nodiscard]] bool IsPrintableUtf8(const std::string& text);

}  // namespace vinto::game::net
