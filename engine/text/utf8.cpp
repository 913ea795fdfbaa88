/*
 * Decodes, encodes and steps through UTF-8 text by byte index. DecodeUtf8 alone decides what
 * counts as one character, and the boundary, counting and truncating functions are built on it, so
 * they agree on malformed input as well.
 */
#include "engine/text/utf8.hpp"

namespace engine::text {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t& index) {
    // The end yields 0 without moving the index. A zero byte inside the text also yields 0 but
    // advances, so loops must test the index and not the result.
    if (index >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[index]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++index;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++index;
        return kReplacement;
    }
    if (index + length > text.size()) {
        ++index;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[index + i]);
        // Only the lead byte is consumed, because the byte that broke the sequence may itself
        // start a valid character.
        if (!IsContinuation(c)) {
            ++index;
            return kReplacement;
        }
        // For E2 82 AC the lead leaves 0x2, the next byte makes it 0x82 and the last 0x20AC.
        value = (value << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are malformed.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by sequence length: C0 80 decodes to 0, below the two-byte minimum of
    // 0x80, and is rejected.
    if (value < kMinimum[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++index;
        return kReplacement;
    }
    index += length;
    return value;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::size_t NextBoundary(std::string_view text, std::size_t index) {
    if (index >= text.size())
        return text.size();
    DecodeUtf8(text, index);
    return index;
}

std::size_t PreviousBoundary(std::string_view text, std::size_t index) {
    if (index == 0)
        return 0;
    if (index > text.size())
        return text.size();
    // Walk back over at most three continuation bytes, then check that decoding from there
    // really ends at `index`; otherwise the byte before is a malformed one-byte character.
    std::size_t start = index - 1;
    for (int i = 0; i < 3 && start > 0 && IsContinuation(static_cast<unsigned char>(text[start]));
         ++i)
        --start;
    // With "a" followed by a stray 0x80 and index 2, the walk reaches 0, but decoding there ends
    // at 1, so the boundary is 1.
    std::size_t probe = start;
    DecodeUtf8(text, probe);
    return probe == index ? start : index - 1;
}

std::size_t CodepointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count)
        DecodeUtf8(text, i);
    return count;
}

std::string_view TruncateCodepoints(std::string_view text, std::size_t maxCodepoints) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < maxCodepoints && i < text.size(); ++n)
        DecodeUtf8(text, i);
    // The result views the caller's bytes and must not outlive them.
    return text.substr(0, i);
}

}  // namespace engine::text
