/*
 * Checks the packet format between peers: what Encode writes, Decode must read back equal, and a
 * malformed packet must be refused as a whole. Bad packets are made by damaging a good one at a
 * known byte or by writing the fields by hand through WireWriter, because Encode starts from a
 * well-formed message. The remaining tests cover the conversions to wire units, the size limits
 * and the reading of a hello from another protocol version. Byte offsets here follow the wire
 * layout, so a change of layout must be carried into them.
 */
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
    // The values sit at the edges on purpose: a token of exactly the greatest length, steering at
    // -127, a tile of 65535, names of several bytes a character, and a seed whose eight bytes all
    // differ, so that a lost or swapped byte shows.
    const std::vector<net::Message> messages{
        net::Hello{net::kProtocolVersion, "Hexfall abc123", "谷口 Ёжик", "Skin_Tiger",
                   std::string(net::kMaxHostTokenBytes, 'k')},
        net::Welcome{4, 21, true},
        net::Refused{net::RefusalReason::OtherVersion, 3, "Hexfall def456-dirty"},
        net::DriveStep{123456, 255, -127},
        net::Roster{{{true, "Ana", "Skin_Tiger"}, {false, "", ""}}},
        net::MatchBegin{7,
                        0xfedcba9876543210ull,
                        12,
                        1,
                        1430,
                        {{net::Pilot::HardBot, "Kenji", "", {1.5f, 20.125f, -3.0f}},
                         {net::Pilot::Person, "谷口", "Skin_Tiger", {-0.0f, 1e-30f, 4e5f}}}},
        net::Phase{net::Phase::Kind::Play, 225},
        net::TilesCrumble{900, {{0, 17}, {3, 65535}}},
        net::PlaceGiven{20, 0, true, 123456},
        net::Snapshot{
            4000, 3990, {net::CarState{3, 7, {-32767, 0, 32767}, {1, -2, 3, 32767}, {5, 6, -7}}}},
        net::StartRequest{},
    };
    for (const net::Message& message : messages) {
        const auto decoded = net::Decode(net::Encode(message));
        ASSERT_TRUE(decoded) << message.index();
        // Compares both the kind of message and its fields; the index printed on failure tells
        // which kind it was.
        EXPECT_EQ(*decoded, message) << message.index();
    }
}

/// A hello packet written field by field, so that a test can put in what no encoder would.
Bytes RawHello(const std::string& nickname) {
    net::WireWriter out;
    out.U16(net::kPacketMagic);
    out.U8(1);
    out.U16(net::kProtocolVersion);
    // The order is build, nickname, skin, host token. Only the nickname varies, so a refusal can
    // be traced to it.
    out.Text("Hexfall x");
    out.Text(nickname);
    out.Text("");
    out.Text("");
    return out.Take();
}

struct Malformed {
    const char* name;
    Bytes packet;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Malformed. Without it a failing case would be printed as raw bytes.
void PrintTo(const Malformed& c, std::ostream* os) {
    *os << c.name;
}

class NetMessagesRefuse : public ::testing::TestWithParam<Malformed> {};

TEST_P(NetMessagesRefuse, APacketThatIsNotAMessage) {
    EXPECT_FALSE(net::Decode(GetParam().packet));
}

// Takes the packet by value, as the helpers below do, so the shared constants stay unchanged. drop
// must not exceed the size, or the unsigned subtraction wraps round.
Bytes Cut(Bytes packet, std::size_t drop) {
    packet.resize(packet.size() - drop);
    return packet;
}
Bytes With(Bytes packet, std::initializer_list<std::uint8_t> more) {
    packet.insert(packet.end(), more);
    return packet;
}
// index must lie inside the packet, for operator[] does not check it.
Bytes At(Bytes packet, std::size_t index, std::uint8_t value) {
    packet[index] = value;
    return packet;
}

// The last byte is the steering. Setting it to 0x80 gives -128 as a signed byte, one past the full
// lock of -127.
const Bytes kStep = net::Encode(net::DriveStep{7, 100, 20});
// Seat 2 is byte 3, the room's 5 seats byte 4 and the flag byte 5. Seats count from 0, so writing
// 5 into byte 3 names a seat just outside the room.
const Bytes kWelcome = net::Encode(net::Welcome{2, 5});
const Bytes kRefused = net::Encode(net::Refused{net::RefusalReason::RoomFull, 1, "b"});
const Bytes kBegin =
    net::Encode(net::MatchBegin{1, 2, 3, 0, 4, {{net::Pilot::Person, "a", "", {}}}});
// magic 2, type 1, match 4, seed 8, level 2, own seat 1, tiles 2, seats 1: the first seat's
// pilot is byte 21, its start's first float bytes 25 ... 28.
constexpr std::size_t kBeginOwnSeat = 17;
constexpr std::size_t kBeginPilot = 21;
// Four bytes after the pilot: the pilot itself, the nickname's length, its one letter "a" and the
// length of the empty skin, so 21 + 4 = 25.
constexpr std::size_t kBeginStartX = 25;
const Bytes kPlace = net::Encode(net::PlaceGiven{1, 2, false, 3});
// Magic 2, type 1, two steps of 4 and a count of 1 put the first car's seat at byte 12 and its
// flags at byte 13. The flags 7 pass in the round trip above, so 8 is the first unknown bit.
const Bytes kSnapshot = net::Encode(net::Snapshot{1, 1, {net::CarState{}}});
const Bytes kPhase = net::Encode(net::Phase{net::Phase::Kind::Countdown, 1});

/// A roster claiming `count` seats and holding as many empty bot seats.
Bytes RawRoster(std::uint8_t count) {
    net::WireWriter out;
    out.U16(net::kPacketMagic);
    out.U8(5);
    out.U8(count);
    // The seats claimed are really there, so a roster over the limit is not refused merely for
    // being cut short.
    for (int i = 0; i < count; ++i) {
        out.U8(0);
        out.Text("");
        out.Text("");
    }
    return out.Take();
}

/// A crumble of `count` tiles at step 1.
Bytes RawCrumble(std::uint8_t count) {
    net::WireWriter out;
    out.U16(net::kPacketMagic);
    out.U8(8);
    out.U32(1);
    out.U8(count);
    for (int i = 0; i < count; ++i) {
        out.U8(0);
        out.U16(0);
    }
    return out.Take();
}

// Writes the low byte first: 0x7fc00000, a NaN, becomes 00 00 c0 7f. The four bytes from index on
// must lie inside the packet.
Bytes WithFloat(Bytes packet, std::size_t index, std::uint32_t bits) {
    for (std::size_t i = 0; i < 4; ++i)
        packet[index + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return packet;
}

// Each name becomes part of a test's name, so it must be unique and hold only letters, digits and
// underscores. Among the nicknames, c0 af is a two-byte spelling of "/", ed a0 80 encodes the
// surrogate U+D800, and e8 b0 is a three-byte character without its last byte. Cutting 3 bytes
// from the "abcdef" hello takes the two empty texts and the "f", leaving five letters where six
// are claimed. MatchOfNoSeats keeps 21 bytes and zeroes the last, the seat count, so no seat data
// trails behind it.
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
        Malformed{"TextLongerThanThePacket", Cut(RawHello("abcdef"), 3)},
        Malformed{"FlagNeitherZeroNorOne", At(kWelcome, 5, 2)},
        Malformed{"RosterOverTheRoom", RawRoster(net::kMaxSeats + 1)},
        Malformed{"MatchOfNoSeats",
                  At(Cut(kBegin, kBegin.size() - kBeginPilot), kBeginPilot - 1, 0)},
        Malformed{"OwnSeatOutsideTheMatch", At(kBegin, kBeginOwnSeat, 1)},
        Malformed{"UnknownPilot", At(kBegin, kBeginPilot, 4)},
        Malformed{"StartNotANumber", WithFloat(kBegin, kBeginStartX, 0x7fc00000u)},
        Malformed{"StartInfinite", WithFloat(kBegin, kBeginStartX, 0x7f800000u)},
        Malformed{"UnknownPhase", At(kPhase, 3, 3)}, Malformed{"CrumbleOfNoTiles", RawCrumble(0)},
        Malformed{"CrumbleOverItsCap", RawCrumble(net::kMaxTilesPerMessage + 1)},
        Malformed{"PlaceOfASeatPastTheRoom", At(kPlace, 3, net::kMaxSeats)},
        Malformed{"SnapshotCarPastTheRoom", At(kSnapshot, 12, net::kMaxSeats)},
        Malformed{"SnapshotUnknownFlag", At(kSnapshot, 13, 8)},
        Malformed{"StartRequestWithBytes", With(net::Encode(net::StartRequest{}), {0})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetMessages, AnOversizedPacketIsRefusedWhateverItHolds) {
    // The front is still a good step; zeros bring it to one byte over the limit.
    Bytes packet = kStep;
    packet.resize(net::kMaxPacketBytes + 1, 0);
    EXPECT_FALSE(net::Decode(packet));
}

TEST(NetMessages, AHelloOfAnotherVersionStillSaysWhichVersionItIs) {
    // A hello of the first version had no host token: it does not decode here, but its
    // version is read all the same, so that the refusal can name both.
    net::WireWriter old;
    old.U16(net::kPacketMagic);
    old.U8(1);
    old.U16(1);
    old.Text("Hexfall old");
    old.Text("Ana");
    old.Text("");
    const Bytes packet = old.Take();
    EXPECT_FALSE(net::Decode(packet));
    EXPECT_EQ(net::HelloProtocol(packet), 1);
    EXPECT_EQ(net::HelloProtocol(net::Encode(net::Hello{})), net::kProtocolVersion);
    // A packet of another type has no protocol to tell, even though it is well formed.
    EXPECT_FALSE(net::HelloProtocol(kStep));
    // Four bytes remain: the magic, the type and only half of the version.
    EXPECT_FALSE(net::HelloProtocol(Cut(packet, packet.size() - 4)));
}

TEST(NetMessages, CarsTravelWithinACentimetreAndTheirTurnAsAUnitQuaternion) {
    // A quarter turn about the y axis, with the quaternion's parts in the order x, y, z, w.
    const float half = std::sqrt(0.5f);
    const auto car = net::CarState::From(2, net::CarState::kInPlay, {12.344f, -0.004f, 900.0f},
                                         {0.0f, half, 0.0f, half}, {-3.21f, 0.0f, 1e9f});
    const auto decoded = net::Decode(net::Encode(net::Snapshot{1, 0, {car}}));
    ASSERT_TRUE(decoded);
    const net::CarState& got = std::get<net::Snapshot>(*decoded).cars.at(0);
    const auto position = got.Position();
    // Positions travel as whole centimetres: 12.344 m becomes 1234 and comes back as 12.34, off by
    // 0.004.
    EXPECT_NEAR(position[0], 12.344f, 0.005f);
    EXPECT_NEAR(position[1], 0.0f, 0.005f);
    // Past the wire's reach (327 m, 327 m/s) a value is held at the edge, never wrapped round.
    EXPECT_NEAR(position[2], 327.67f, 0.005f);
    EXPECT_NEAR(got.Velocity()[2], 327.67f, 0.005f);
    EXPECT_NEAR(got.Velocity()[0], -3.21f, 0.005f);
    const auto rotation = got.Rotation();
    EXPECT_NEAR(rotation[1], half, 1e-4f);
    EXPECT_NEAR(rotation[3], half, 1e-4f);
    // Zeros from a careless (or hostile) peer read as no turn at all.
    net::CarState zero;
    // Four zeros have no length to scale to one, so the reader must answer with the identity,
    // whose w is 1.
    zero.rotation = {0, 0, 0, 0};
    EXPECT_EQ(zero.Rotation(), (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST(NetMessages, TheLargestMessagesFitInAPacket) {
    // 21 seats with the longest texts: the match begin is the largest message of the game, and
    // a full snapshot must stay small enough to send twenty times a second.
    net::MatchBegin begin;
    begin.ownSeat = 0;
    for (std::size_t i = 0; i < net::kMaxSeats; ++i)
        begin.seats.push_back({net::Pilot::Person,
                               std::string(net::kMaxNicknameBytes, 'n'),
                               std::string(net::kMaxSkinBytes, 's'),
                               {1.0f, 2.0f, 3.0f}});
    const Bytes packet = net::Encode(begin);
    EXPECT_LE(packet.size(), net::kMaxPacketBytes);
    // Fitting is not enough: the receiver must also accept every text at its full length.
    EXPECT_TRUE(net::Decode(packet));
    net::Snapshot snapshot;
    snapshot.cars.resize(net::kMaxSeats);
    // Twelve bytes come before the first car, so 21 cars may take 22 bytes each: 12 + 21 * 22 =
    // 474.
    EXPECT_LE(net::Encode(snapshot).size(), 480u);
}

TEST(NetMessages, LongTextsAreCutAtAWholeCharacter) {
    // 17 three-byte characters: 51 bytes, past the 48 a nickname may have.
    std::string nickname;
    for (int i = 0; i < 17; ++i)
        nickname += "谷";
    // Protocol 1 does not stop the decoding: Decode carries the number and leaves judging it to
    // the caller.
    const auto decoded = net::Decode(net::Encode(net::Hello{1, "b", nickname, "", ""}));
    ASSERT_TRUE(decoded);
    // 48 bytes are 16 whole characters; the seventeenth is dropped entirely.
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
        // The tolerances cover rounding to one byte. Throttle has 255 steps, so it is off by at
        // most about 0.002; steering has 127 to each side, so at most about 0.004.
        EXPECT_NEAR(step.Throttle(), c.wantThrottle, 0.003f) << c.throttle;
        EXPECT_NEAR(step.Steering(), c.wantSteering, 0.005f) << c.steering;
    }
}

}  // namespace
}  // namespace hexfall::test
