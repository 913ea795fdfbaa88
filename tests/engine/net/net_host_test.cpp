/*
 * Connects two real hosts over loopback in one process and checks connecting, sending, the size
 * limit, leaving and a failed Listen. Events come out of Service, so a test sends or disconnects
 * and then calls Pump, which services both sides in turn and gathers their events in serverEvents
 * and clientEvents until a condition holds. The tests then read those vectors. Each peer id
 * belongs to one host: toServer goes with client, toClient with server.
 */
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/net_host.hpp"

namespace hexfall::test {
namespace {

using engine::net::Delivery;
using engine::net::HostSettings;
using engine::net::NetEvent;
using engine::net::NetHost;

/// A server on a free loopback port and a client connected to it; every wait is bounded.
class NetHostTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so the bodies use both
    // hosts without checking for null.
    void SetUp() override {
        std::string why;
        HostSettings settings;
        settings.bindAddress = "127.0.0.1";
        server = NetHost::Listen(settings, why);
        ASSERT_NE(server, nullptr) << why;
        // The client would send what the server refuses, as a hostile one might.
        HostSettings loose;
        loose.maxPacketBytes = 1 << 20;
        client = NetHost::Client(loose, why);
        ASSERT_NE(client, nullptr) << why;
        ASSERT_NE(server->Port(), 0);
        const auto peer = client->Connect("127.0.0.1", server->Port(), 42, why);
        ASSERT_TRUE(peer) << why;
        toServer = *peer;
        // Connect only begins the connection; it stands once each side has reported Connected,
        // which takes servicing both.
        ASSERT_TRUE(Pump([&] {
            return Has(serverEvents, NetEvent::Kind::Connected) &&
                   Has(clientEvents, NetEvent::Kind::Connected);
        }));
        // Connect gave the client its id for the server; the server's id for the client comes with
        // this event, along with the code 42.
        for (const NetEvent& event : serverEvents)
            if (event.kind == NetEvent::Kind::Connected) {
                toClient = event.peer;
                connectCode = event.code;
            }
        // Emptied so that a test finds only the events it caused itself.
        serverEvents.clear();
        clientEvents.clear();
    }

    /// Services both hosts until `done` or two seconds have passed; false on time-out.
    bool Pump(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (int round = 0; round < 400 && std::chrono::steady_clock::now() < limit; ++round) {
            for (NetEvent& event : server->Service(2))
                serverEvents.push_back(std::move(event));
            for (NetEvent& event : client->Service(2))
                clientEvents.push_back(std::move(event));
            // Asked after both hosts were serviced, so it sees this round's events; a condition
            // that already holds still costs one round.
            if (done())
                return true;
        }
        return false;
    }
    static bool Has(const std::vector<NetEvent>& events, NetEvent::Kind kind) {
        for (const NetEvent& event : events)
            if (event.kind == kind)
                return true;
        return false;
    }
    static std::vector<std::vector<std::uint8_t>> Received(const std::vector<NetEvent>& events) {
        std::vector<std::vector<std::uint8_t>> packets;
        for (const NetEvent& event : events)
            if (event.kind == NetEvent::Kind::Received)
                packets.push_back(event.data);
        return packets;
    }

    std::unique_ptr<NetHost> server, client;
    engine::net::PeerId toServer = 0, toClient = 0;
    std::uint32_t connectCode = 0;
    std::vector<NetEvent> serverEvents, clientEvents;
};

TEST_F(NetHostTest, PeersConnectWithTheirCodeAndPacketsGoBothWays) {
    EXPECT_EQ(connectCode, 42u);
    EXPECT_EQ(server->PeerCount(), 1u);
    // rfind at position 0 matches only at the start, so this is a prefix test that leaves the
    // client's port open.
    EXPECT_EQ(server->AddressOf(toClient).rfind("127.0.0.1:", 0), 0u);
    const std::vector<std::uint8_t> hello{1, 2, 3}, reply{9, 8};
    ASSERT_TRUE(client->Send(toServer, 0, hello, Delivery::Reliable));
    ASSERT_TRUE(server->Send(toClient, 1, reply, Delivery::Unreliable));
    ASSERT_TRUE(
        Pump([&] { return !Received(serverEvents).empty() && !Received(clientEvents).empty(); }));
    EXPECT_EQ(Received(serverEvents).front(), hello);
    EXPECT_EQ(Received(clientEvents).front(), reply);
    EXPECT_FALSE(server->Send(toClient + 100, 0, hello, Delivery::Reliable));  // no such peer
    EXPECT_FALSE(server->Send(toClient, 7, hello, Delivery::Reliable));        // no such channel
}

// A packet over the size a host takes is dropped before it is assembled; the rest go on.
TEST_F(NetHostTest, AnOversizedPacketNeverArrives) {
    // 20000 bytes are under the client's own limit of 1 << 20 = 1048576, so Send accepts them and
    // the server is the one to drop them.
    const std::vector<std::uint8_t> huge(20000, 0xab), small{7};
    ASSERT_TRUE(client->Send(toServer, 1, huge, Delivery::Unreliable));
    ASSERT_TRUE(client->Send(toServer, 0, small, Delivery::Reliable));
    ASSERT_TRUE(Pump([&] { return !Received(serverEvents).empty(); }));
    // The condition never holds, so Pump runs to its full limit; its false result is expected
    // here.
    Pump([] { return false; });  // whatever else was on its way has arrived by now
    const auto packets = Received(serverEvents);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets.front(), small);
}

TEST_F(NetHostTest, ALeavingPeerGivesItsReason) {
    client->Disconnect(toServer, 7);
    ASSERT_TRUE(Pump([&] { return Has(serverEvents, NetEvent::Kind::Disconnected); }));
    for (const NetEvent& event : serverEvents)
        if (event.kind == NetEvent::Kind::Disconnected) {
            EXPECT_EQ(event.peer, toClient);
            EXPECT_EQ(event.code, 7u);
        }
    // Once the event is out the peer is gone: it is not counted, and its old id takes no more
    // packets.
    EXPECT_EQ(server->PeerCount(), 0u);
    EXPECT_FALSE(server->Send(toClient, 0, std::vector<std::uint8_t>{1}, Delivery::Reliable));
}

TEST(NetHostListen, ATakenPortSaysSo) {
    std::string why;
    HostSettings settings;
    settings.bindAddress = "127.0.0.1";
    auto first = NetHost::Listen(settings, why);
    ASSERT_NE(first, nullptr) << why;
    // The first host lives to the end of the test and so holds the port that is now asked for by
    // number.
    settings.port = first->Port();
    EXPECT_EQ(NetHost::Listen(settings, why), nullptr);
    EXPECT_NE(why.find(std::to_string(settings.port)), std::string::npos) << why;
    settings.bindAddress = "not an address";
    EXPECT_EQ(NetHost::Listen(settings, why), nullptr);
    EXPECT_NE(why.find("not an address"), std::string::npos) << why;
}

}  // namespace
}  // namespace hexfall::test
