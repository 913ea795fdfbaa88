#pragma once

#include <netinet/in.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/net_relay/lossy_path.hpp"

namespace hexfall::net_relay {

struct RelaySettings {
    /// What each direction of every client's link does (each direction its own draws).
    LinkSettings link;
    /// Seeds every client's two directions, in the order the clients first send.
    std::uint64_t seed = 1;
    /// Clients served at once; datagrams of further addresses are dropped and counted.
    std::size_t maxClients = 64;
};

struct RelayCounters {
    PathCounters toServer;             ///< all clients' datagrams on their way to the server
    PathCounters toClients;            ///< the server's answers on their way back
    std::uint64_t refusedClients = 0;  ///< datagrams of addresses past maxClients
};

/// A UDP relay between clients and one server (IPv4): each client address gets an upstream
/// socket of its own, so the server sees every client as a distinct peer, and each direction of
/// each client's link delays and loses datagrams as its LossyPath says. One thread; the
/// sockets are the relay's own and close with it.
class UdpRelay {
  public:
    /// A relay listening on `listenAddress`:`listenPort` (0: any free port) and forwarding to
    /// `upstreamHost`:`upstreamPort`; nullptr with `why` set when either cannot be had.
    [[nodiscard]] static std::unique_ptr<UdpRelay> Open(
        const RelaySettings& settings, const std::string& listenAddress, std::uint16_t listenPort,
        const std::string& upstreamHost, std::uint16_t upstreamPort, std::string& why);
    ~UdpRelay();
    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    /// The port clients send to.
    [[nodiscard]] std::uint16_t Port() const { return _port; }
    /// Forwards what arrives and releases what falls due for about `budget`, then returns;
    /// returns early when a signal interrupts the wait.
    void Pump(std::chrono::microseconds budget);
    [[nodiscard]] RelayCounters Counters() const;
    [[nodiscard]] std::size_t Clients() const { return _flows.size(); }

  private:
    struct Flow;

    UdpRelay(const RelaySettings& settings, int listenSocket, std::uint16_t port,
             const sockaddr_in& upstream);
    void ReadFromClients(TimePoint now);
    void ReadFromServer(Flow& flow, TimePoint now);
    void ReleaseDue(TimePoint now);
    Flow* FlowFor(const sockaddr_in& client);

    RelaySettings _settings;
    int _listen = -1;
    std::uint16_t _port = 0;
    sockaddr_in _upstream{};
    std::vector<std::unique_ptr<Flow>> _flows;
    std::map<std::uint64_t, Flow*> _byAddress;
    std::uint64_t _refused = 0;
    std::vector<char> _buffer;
    std::vector<std::string> _due;
};

}  // namespace hexfall::net_relay
