#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/net/messages.hpp"
#include "game/net/wire.hpp"

namespace hexfall::test {
namespace {

namespace net = vinto::game::net;
using Bytes = std::vector<std::uint8_t>;

TEST(NetMessages, EveryMessageComesBackAsItWasSent) {
    const std::vector<net::Message> messages{
        net::Hello{net::kProtocolVersion, "Hexfall abc123", "谷口 Ёжик", "Skin_Tiger"},
        net::Welcome{4, 21},
        net::Refused{net::RefusalReason::OtherVersion, 3, "Hexfall def456-dirty"},
        net::DriveStep{123456, 255, -127},
    };
    for (const net::Message& message : messages) {
        const auto decoded = net::Decode(net::Encode(message));
        ASSERT_TRUE(decoded) << message.index();
        EXPECT_EQ(*decoded, message) << message.index();
    }
}

/// A hello packet written field by field, so that a test can put in what no encoder would.
Bytes RawHello(const std::string& nickname) {
    net::WireWriter out;
    out.U16(net::kPacketMagic);
    out.U8(1);
    out.U16(net::kProtocolVersion);
    out.Text("Hexfall x");
    out.Text(nickname);
    out.Text("");
    return out.Take();
}

struct Malformed {
    const char* name;
    Bytes packet;
};

void PrintTo(const Malformed& c, std::ostream* os) {
    *os << c.name;
}

class NetMessagesRefuse : public ::testing::TestWithParam<Malformed> {};

TEST_P(NetMessagesRefuse, APacketThatIsNotAMessage) {
    EXPECT_FALSE(net::Decode(GetParam().packet));
}

Bytes Cut(Bytes packet, std::size_t drop) {
    packet.resize(packet.size() - drop);
    return packet;
}
Bytes With(Bytes packet, std::initializer_list<std::uint8_t> more) {
    packet.insert(packet.end(), more);
    return packet;
}
Bytes At(Bytes packet, std::size_t index, std::uint8_t value) {
    packet[index] = value;
    return packet;
}

const Bytes kStep = net::Encode(net::DriveStep{7, 100, 20});
const Bytes kWelcome = net::Encode(net::Welcome{2, 5});
const Bytes kRefused = net::Encode(net::Refused{net::RefusalReason::RoomFull, 1, "b"});

INSTANTIATE_TEST_SUITE_P(
    Cases, NetMessagesRefuse,
    ::testing::Values(
        Malformed{"Empty", {}}, Malformed{"OnlyTheMagic", Cut(kStep, kStep.size() - 2)},
        Malformed{"OtherMagic", At(kStep, 0, 0x00)}, Malformed{"UnknownType", At(kStep, 2, 99)},
        Malformed{"CutShort", Cut(kStep, 1)}, Malformed{"TrailingBytes", With(kStep, {0})},
        Malformed{"SteeringPastFullLock", At(kStep, kStep.size() - 1, 0x80)},
        Malformed{"SeatOutsideTheRoom", At(kWelcome, 3, 5)},
        Malformed{"RoomOfNoSeats", At(At(kWelcome, 3, 0), 4, 0)},
        Malformed{"UnknownRefusal", At(kRefused, 3, 9)},
        Malformed{"NicknameTooLong", RawHello(std::string(net::kMaxNicknameBytes + 1, 'a'))},
        Malformed{"NicknameNotUtf8", RawHello("\xff\xfe")},
        Malformed{"NicknameOverlongUtf8", RawHello("\xc0\xaf")},
        Malformed{"NicknameSurrogate", RawHello("\xed\xa0\x80")},
        Malformed{"NicknameCutCharacter", RawHello("\xe8\xb0")},
        Malformed{"NicknameControlCharacter", RawHello("a\nb")},
        Malformed{"TextLongerThanThePacket", Cut(RawHello("abcdef"), 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetMessages, AnOversizedPacketIsRefusedWhateverItHolds) {
    Bytes packet = kStep;
    packet.resize(net::kMaxPacketBytes + 1, 0);
    EXPECT_FALSE(net::Decode(packet));
}

TEST(NetMessages, LongTextsAreCutAtAWholeCharacter) {
    // 17 three-byte characters: 51 bytes, past the 48 a nickname may have.
    std::string nickname;
    for (int i = 0; i < 17; ++i)
        nickname += "谷";
    const auto decoded = net::Decode(net::Encode(net::Hello{1, "b", nickname, ""}));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::get<net::Hello>(*decoded).nickname, nickname.substr(0, 48));
}

TEST(NetMessages, HandsOutsideTheirRangesTravelAsTheNearestOnes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float throttle, steering, wantThrottle, wantSteering;
    } cases[] = {{0.5f, -0.5f, 0.5f, -0.5f},
                 {2.0f, 9.0f, 1.0f, 1.0f},
                 {-1.0f, -9.0f, 0.0f, -1.0f},
                 {nan, nan, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        const auto step = net::DriveStep::From(1, c.throttle, c.steering);
        EXPECT_NEAR(step.Throttle(), c.wantThrottle, 0.003f) << c.throttle;
        EXPECT_NEAR(step.Steering(), c.wantSteering, 0.005f) << c.steering;
    }
}

}  // namespace
}  // namespace hexfall::test
