/*
 * Checks who gets into a room, who may start its match and who sits where, without any network:
 * the tests hand Join a peer's number and its encoded hello and read the answer as a message. The
 * room keeps its people between calls, so each test is a sequence in which joins, leaves,
 * BeginMatch and EndMatch build on one another. Seats are dealt in order of joining, and a person
 * who comes during a match has none until the next begins.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/net/messages.hpp"
#include "game/net/room.hpp"
#include "game/net/wire.hpp"

namespace hexfall::test {
namespace {

namespace net = vinto::game::net;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kBuild = "Hexfall abc";
constexpr const char* kSecret = "s3cret-of-the-host";

// By default a hello that fits the room and claims no host rights; a test changes only the part it
// is about.
Bytes HelloOf(const std::string& nickname, const std::string& token = "",
              const std::string& build = kBuild) {
    return net::Encode(net::Hello{net::kProtocolVersion, build, nickname, "Skin_Tiger", token});
}

TEST(Room, LetsPeopleInUntilItIsFullAndSaysWhyNot) {
    net::Room room(kBuild, kSecret, 2);
    // std::get throws if the answer is of the other kind, which fails the test at once.
    const auto first = std::get<net::Welcome>(room.Join(1, HelloOf("Ana")));
    EXPECT_EQ(first, (net::Welcome{0, 2, false}));
    EXPECT_EQ(std::get<net::Welcome>(room.Join(2, HelloOf("Bo"))).seat, 1);
    const auto full = std::get<net::Refused>(room.Join(3, HelloOf("Cy")));
    EXPECT_EQ(full.reason, net::RefusalReason::RoomFull);
    // Somebody leaves: the seat is free again.
    room.Leave(1);
    EXPECT_TRUE(std::holds_alternative<net::Welcome>(room.Join(3, HelloOf("Cy"))));
    ASSERT_EQ(room.People().size(), 2u);
    EXPECT_EQ(room.People()[0].nickname, "Bo");
    // The roster is filled up to the four seats asked for, though this room admits only two
    // people; the empty entries are not persons.
    EXPECT_EQ(room.MakeRoster(4).seats, (std::vector<net::RosterSeat>{{true, "Bo", "Skin_Tiger"},
                                                                      {true, "Cy", "Skin_Tiger"},
                                                                      {false, "", ""},
                                                                      {false, "", ""}}));
}

TEST(Room, RefusesAnotherVersionOrBuildNamingItsOwn) {
    net::Room room(kBuild, "");
    net::WireWriter old;  // a hello of the first version, laid out as it was
    old.U16(net::kPacketMagic);
    old.U8(1);
    old.U16(1);
    old.Text(kBuild);
    old.Text("Ana");
    old.Text("");
    const struct {
        const char* name;
        Bytes hello;
        net::RefusalReason want;
    } cases[] = {
        {"OlderProtocol", old.Take(), net::RefusalReason::OtherVersion},
        {"OtherBuild", HelloOf("Ana", "", "Hexfall def"), net::RefusalReason::OtherVersion},
        {"Garbage", Bytes{1, 2, 3}, net::RefusalReason::Malformed},
        {"NotAHello", net::Encode(net::StartRequest{}), net::RefusalReason::Malformed},
    };
    for (const auto& c : cases) {
        const net::Message answer = room.Join(7, c.hello);
        const auto* refused = std::get_if<net::Refused>(&answer);
        ASSERT_TRUE(refused) << c.name;
        EXPECT_EQ(refused->reason, c.want) << c.name;
        // Even garbage is answered with the room's own protocol and build.
        EXPECT_EQ(refused->protocol, net::kProtocolVersion) << c.name;
        EXPECT_EQ(refused->build, kBuild) << c.name;
    }
    // Nobody refused may be left behind in the room.
    EXPECT_TRUE(room.People().empty());
}

TEST(Room, OnlyTheHostStartsAndOnlyBetweenMatches) {
    net::Room room(kBuild, kSecret);
    (void)room.Join(1, HelloOf("Guest", "wrong"));
    (void)room.Join(2, HelloOf("Host", kSecret));
    // A second peer with the secret is not a second host.
    (void)room.Join(3, HelloOf("Copy", kSecret));
    EXPECT_FALSE(room.MayStart(1));
    EXPECT_TRUE(room.MayStart(2));
    EXPECT_FALSE(room.MayStart(3));
    // Nobody with number 99 ever joined, and asking about them must simply give no.
    EXPECT_FALSE(room.MayStart(99));
    room.BeginMatch();
    // The host's right rests while a match runs and returns with EndMatch.
    EXPECT_FALSE(room.MayStart(2));
    room.EndMatch();
    EXPECT_TRUE(room.MayStart(2));
    // Without a secret nobody hosts, whatever they present.
    net::Room open(kBuild, "");
    (void)open.Join(1, HelloOf("Any", ""));
    EXPECT_FALSE(open.MayStart(1));
}

TEST(Room, WhoeverComesDuringAMatchWaitsForTheNext) {
    net::Room room(kBuild, "");
    (void)room.Join(1, HelloOf("Ana"));
    (void)room.Join(2, HelloOf("Bo"));
    room.BeginMatch();
    (void)room.Join(3, HelloOf("Cy"));
    EXPECT_EQ(room.Find(1)->seat, 0);
    EXPECT_EQ(room.Find(2)->seat, 1);
    // -1 means in the room but without a seat.
    EXPECT_EQ(room.Find(3)->seat, -1);
    // A seat whose person left is nobody's: its bot drives it.
    room.Leave(1);
    // Bo is not moved down into the free seat while the match runs.
    EXPECT_EQ(room.AtSeat(0), nullptr);
    EXPECT_EQ(room.AtSeat(1)->nickname, "Bo");
    room.EndMatch();
    room.BeginMatch();
    // Bo and Cy are left, in that order of joining, so Cy, the second, gets seat 1.
    EXPECT_EQ(room.Find(3)->seat, 1);
}

TEST(Room, TheHostTokenMustMatchWhole) {
    EXPECT_TRUE(net::IsHostToken(kSecret, kSecret));
    // Two empty texts are equal and still no match, which is why a room without a secret has no
    // host.
    EXPECT_FALSE(net::IsHostToken("", ""));
    // One letter short, one too many and one in the wrong case must each fail.
    EXPECT_FALSE(net::IsHostToken("s3cret-of-the-hos", kSecret));
    EXPECT_FALSE(net::IsHostToken(std::string(kSecret) + "!", kSecret));
    EXPECT_FALSE(net::IsHostToken("S3cret-of-the-host", kSecret));
}

}  // namespace
}  // namespace hexfall::test
