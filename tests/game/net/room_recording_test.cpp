/*
 * Checks that a recording of a room's packets survives encoding and decoding, and that damaged
 * bytes are refused with a reason. Sample builds the one recording that both tests start from; the
 * second test damages its encoded bytes or, for the time order, changes an entry before encoding.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/net/messages.hpp"
#include "game/net/room_recording.hpp"

namespace hexfall::test {
namespace {

namespace net = vinto::game::net;
using Bytes = std::vector<std::uint8_t>;

net::RoomRecording Sample() {
    net::RoomRecording recording;
    recording.build = "Hexfall abc";
    recording.entries.push_back({0.0, net::Encode(net::Welcome{0, 21, false})});
    // Shares its time with the next entry: equal times are allowed, only going back is not. Times
    // are kept in whole milliseconds, so 1.25 s returns exactly and can be compared with ==.
    recording.entries.push_back({1.25, net::Encode(net::Phase{net::Phase::Kind::Play, 9})});
    recording.entries.push_back({1.25, net::Encode(net::PlaceGiven{3, 0, true, 4200})});
    return recording;
}

TEST(RoomRecording, ComesBackAsItWasKept) {
    const Bytes bytes = net::EncodeRoomRecording(Sample());
    EXPECT_TRUE(net::IsRoomRecording(bytes));
    std::string why;
    const auto decoded = net::DecodeRoomRecording(bytes, why);
    ASSERT_TRUE(decoded) << why;
    EXPECT_EQ(*decoded, Sample());
}

TEST(RoomRecording, RefusesWhatIsNotOne) {
    const Bytes good = net::EncodeRoomRecording(Sample());
    // Header: magic 4, format 2, protocol 2, build 1 + 11, count 4; then each entry's
    // milliseconds (4), size (2) and packet.
    constexpr std::size_t kFirstEntry = 24;
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes otherProtocol = good;
    // Byte 6 opens the protocol field, after 4 bytes of magic and 2 of format.
    otherProtocol[6] = 1;
    Bytes garbage = good;
    garbage[kFirstEntry + 6] = 0;  // the first packet's magic
    Bytes backInTime = net::EncodeRoomRecording([] {
        auto r = Sample();
        // Puts the first entry at 5 s, ahead of the next at 1.25 s.
        r.entries[0].at = 5.0;
        return r;
    }());
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {{"Empty", {}},
                 {"CutShort", cut},
                 {"Trailing", trailing},
                 {"OtherProtocol", otherProtocol},
                 {"NotAMessage", garbage},
                 {"TimeGoesBack", backInTime}};
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(net::DecodeRoomRecording(c.bytes, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

}  // namespace
}  // namespace hexfall::test
