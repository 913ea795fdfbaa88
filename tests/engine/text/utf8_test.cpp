/*
 * Checks the UTF-8 helpers that encode, decode, step through and shorten text held in byte
 * strings. Positions are byte offsets, while counts and limits are in code points. DecodeUtf8
 * takes its offset by reference and moves it past what it consumed, which is how the tests see the
 * length of each form.
 */
#include "engine/text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::text {
namespace {

TEST(Utf8, RoundTripsEveryEncodingLength) {
    // Values sit on both sides of each length change: 0x7F/0x80, 0x7FF/0x800 and 0xFFFF/0x10000.
    // 0x10FFFF is the largest code point.
    const std::vector<char32_t> points = {U'A',  U'Ж',  U'中',  U'😀',    0x7F,    0x80,
                                          0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF};
    for (char32_t cp : points) {
        std::string s;
        AppendUtf8(s, cp);
        std::size_t i = 0;
        EXPECT_EQ(DecodeUtf8(s, i), cp);
        EXPECT_EQ(i, s.size());
    }
}

TEST(Utf8, MalformedBytesDecodeAsReplacementOneByteAtATime) {
    constexpr char32_t R = 0xFFFD;
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
    const std::vector<Case> cases = {
        {"\xFF", {R}},                // never valid
        {"\xC3", {R}},                // truncated two-byte form
        {"\xE4\xB8", {R, R}},         // truncated three-byte form: two stray bytes
        {"\xC0\xAF", {R, R}},         // overlong '/'
        {"\xED\xA0\x80", {R, R, R}},  // surrogate
        {"a\x80z", {U'a', R, U'z'}},  // lone continuation byte
    };
    for (const Case& c : cases) {
        std::u32string out;
        // The loop has no step of its own: it ends only because DecodeUtf8 moves i forward on bad
        // bytes too.
        for (std::size_t i = 0; i < c.bytes.size();)
            out.push_back(DecodeUtf8(c.bytes, i));
        EXPECT_EQ(out, c.decoded);
        EXPECT_EQ(CodepointCount(c.bytes), c.decoded.size());
    }
}

TEST(Utf8, BoundariesStepWholeCharactersBothWays) {
    const std::string s = "aЖ中😀";  // 1 + 2 + 3 + 4 bytes
    // Running byte offsets: 0 + 1 = 1, 1 + 2 = 3, 3 + 3 = 6, 6 + 4 = 10.
    const std::vector<std::size_t> stops = {0, 1, 3, 6, 10};
    for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
        EXPECT_EQ(NextBoundary(s, stops[k]), stops[k + 1]);
        EXPECT_EQ(PreviousBoundary(s, stops[k + 1]), stops[k]);
    }
    // At either end there is nowhere to step, so the offset stays put.
    EXPECT_EQ(NextBoundary(s, s.size()), s.size());
    EXPECT_EQ(PreviousBoundary(s, 0), 0u);
    // A lone continuation byte is its own character when stepping back.
    EXPECT_EQ(PreviousBoundary("a\x80", 2), 1u);
}

TEST(Utf8, TruncatesOnCharacterBoundaries) {
    EXPECT_EQ(TruncateCodepoints("Жук中", 2), "Жу");
    EXPECT_EQ(TruncateCodepoints("ab", 5), "ab");
    EXPECT_EQ(TruncateCodepoints("中文", 0), "");
}

}  // namespace
}  // namespace engine::text
