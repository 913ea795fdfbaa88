/*
 * Runs a relay between real loopback sockets, all in one thread: the test sends from three
 * clients, then alternates between pumping the relay, echoing at the server and collecting
 * replies. Since nothing runs in the background, datagrams move only while the loop turns. The
 * relay has room for two clients, so the third shows what happens past the cap. The relay's own
 * counters are compared at the end with what the sockets saw.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/net_relay/udp_relay.hpp"

namespace hexfall::test {
namespace {

namespace relay = net_relay;
using std::chrono::milliseconds;

/// A non-blocking UDP socket on a free loopback port, closed with the object.
class LoopbackSocket {
  public:
    LoopbackSocket() : _fd(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0)) {
        // The port stays zero from the initialisation, which asks the system to pick a free one.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        // After bind, the address is read back to learn which port was picked; ports travel in
        // network byte order, hence ntohs.
        getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
    }
    ~LoopbackSocket() { close(_fd); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    std::uint16_t Port() const { return _port; }
    void SendTo(std::uint16_t port, const std::string& text) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        sendto(_fd, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    /// Every datagram waiting now, with the port it came from.
    std::vector<std::pair<std::uint16_t, std::string>> Drain() const {
        std::vector<std::pair<std::uint16_t, std::string>> got;
        char buffer[2048];
        for (int i = 0; i < 1000; ++i) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            // The socket is non-blocking, so an empty queue gives -1 at once and ends the loop. A
            // zero-length datagram gives 0 and is kept as an empty string.
            const ssize_t n = recvfrom(_fd, buffer, sizeof buffer, 0,
                                       reinterpret_cast<sockaddr*>(&from), &length);
            if (n < 0)
                break;
            got.emplace_back(ntohs(from.sin_port),
                             std::string(buffer, static_cast<std::size_t>(n)));
        }
        return got;
    }

  private:
    int _fd;
    std::uint16_t _port = 0;
};

TEST(UdpRelay, EachClientTalksToTheServerThroughItsOwnDelayedSocket) {
    LoopbackSocket server;
    relay::RelaySettings settings;
    settings.link.delay = milliseconds{20};
    settings.link.jitter = milliseconds{5};
    settings.link.loss = 0.0;
    settings.maxClients = 2;
    std::string why;
    // Listen port 0 again means any free port; the clients ask the relay for it through Port().
    auto relay = relay::UdpRelay::Open(settings, "127.0.0.1", 0, "127.0.0.1", server.Port(), why);
    ASSERT_TRUE(relay) << why;

    LoopbackSocket clients[3];
    constexpr int kEach = 20;
    const auto sent = std::chrono::steady_clock::now();
    // In every round clients 0 and 1 send before client 2, so they take the two places and client
    // 2 is the one refused.
    for (int i = 0; i < kEach; ++i)
        for (int c = 0; c < 3; ++c)
            clients[c].SendTo(relay->Port(), std::to_string(c) + ":" + std::to_string(i));

    // The server echoes whatever comes; each client keeps what comes back to it.
    std::set<std::uint16_t> serverSawPorts;
    std::vector<std::string> echoed[3];
    // Stops once both served clients have all 40 echoes between them, or after 200 rounds, so a
    // lost datagram fails the size checks below instead of hanging the test.
    for (int round = 0; round < 200 && echoed[0].size() + echoed[1].size() < 2 * kEach; ++round) {
        relay->Pump(milliseconds{5});
        for (const auto& [port, text] : server.Drain()) {
            serverSawPorts.insert(port);
            // The echo goes to the port the datagram came from, which is the relay's upstream
            // socket for that client; this is how the relay can tell whose reply it is.
            server.SendTo(port, text);
        }
        for (int c = 0; c < 3; ++c)
            for (const auto& [port, text] : clients[c].Drain()) {
                EXPECT_EQ(port, relay->Port());
                echoed[c].push_back(text);
            }
    }
    const auto took = std::chrono::steady_clock::now() - sent;

    EXPECT_EQ(serverSawPorts.size(), 2u) << "two clients, two upstream sockets";
    for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(echoed[c].size(), static_cast<std::size_t>(kEach)) << c;
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(echoed[c][static_cast<std::size_t>(i)],
                      std::to_string(c) + ":" + std::to_string(i))
                << "only its own, in order";
    }
    EXPECT_TRUE(echoed[2].empty()) << "a client past the cap gets nothing through";
    // The shortest one-way delay is 20 - 5 = 15 ms, and an echo crosses the link twice. No upper
    // bound is set, as this test runs on the real clock.
    EXPECT_GE(took, milliseconds{30}) << "both ways delayed by at least 15 ms";

    const relay::RelayCounters counters = relay->Counters();
    EXPECT_EQ(counters.toServer.released, 2u * kEach);
    EXPECT_EQ(counters.toClients.released, 2u * kEach);
    // Refusals count datagrams, not clients: one client past the cap sending 20 gives 20.
    EXPECT_EQ(counters.refusedClients, static_cast<std::uint64_t>(kEach));
}

}  // namespace
}  // namespace hexfall::test
