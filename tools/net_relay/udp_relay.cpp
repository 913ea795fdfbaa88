/*
 * Moves datagrams between clients and a server through simulated lossy links, all on the thread
 * that calls Pump. Pump sends what has fallen due, sleeps until the next release, an arriving
 * datagram or its deadline, then reads the sockets that woke it. A client's datagram finds or
 * creates its Flow, waits in that flow's toServer path and leaves through its upstream socket; an
 * answer goes through toClient and out of the listening socket. _buffer and _due are scratch space
 * shared by all flows, so their contents count only within one read or release.
 */
#include "tools/net_relay/udp_relay.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hexfall::net_relay {

namespace {

// The largest UDP payload, so that no datagram is ever cut.
constexpr std::size_t kMaxDatagram = 65'535;
// Datagrams read from one socket per wake, so that a flood on one cannot hold up the releases.
constexpr int kReadsPerWake = 256;

// Bijective mixing on wrapping 64-bit arithmetic: neighbouring inputs such as seed and seed + 1
// give different, unrelated-looking outputs, and the same input gives the same output in each run.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::uint64_t AddressKey(const sockaddr_in& address) {
    return (static_cast<std::uint64_t>(ntohl(address.sin_addr.s_addr)) << 16) |
           ntohs(address.sin_port);
}

bool Resolve(const std::string& host, std::uint16_t port, sockaddr_in& out, std::string& why) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(host.empty() ? nullptr : host.c_str(), nullptr, &hints, &found);
    if (error != 0 || !found) {
        why = "cannot resolve '" + host + "': " + gai_strerror(error);
        return false;
    }
    std::memcpy(&out, found->ai_addr, sizeof out);
    freeaddrinfo(found);
    out.sin_port = htons(port);
    return true;
}

int UdpSocket(std::string& why) {
    // SOCK_NONBLOCK is what ends the read loops: an empty socket returns an error at once instead
    // of stalling the relay.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        why = std::string("socket: ") + std::strerror(errno);
    return fd;
}

}  // namespace

struct UdpRelay::Flow {
    Flow(const LinkSettings& link, std::uint64_t seed, const sockaddr_in& from, int socket)
        : client(from),
          upstream(socket),
          toServer(link, SplitMix(seed)),
          toClient(link, SplitMix(seed + 1)) {}
    ~Flow() { close(upstream); }
    Flow(const Flow&) = delete;
    Flow& operator=(const Flow&) = delete;

    sockaddr_in client;
    int upstream;  // connected to the server: its answers are this client's
    LossyPath toServer;
    LossyPath toClient;
};

std::unique_ptr<UdpRelay> UdpRelay::Open(const RelaySettings& settings,
                                         const std::string& listenAddress, std::uint16_t listenPort,
                                         const std::string& upstreamHost,
                                         std::uint16_t upstreamPort, std::string& why) {
    sockaddr_in listen{};
    sockaddr_in upstream{};
    if (!Resolve(listenAddress, listenPort, listen, why) ||
        !Resolve(upstreamHost, upstreamPort, upstream, why))
        return nullptr;
    const int fd = UdpSocket(why);
    if (fd < 0)
        return nullptr;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&listen), sizeof listen) != 0) {
        why = "cannot listen on port " + std::to_string(listenPort) + ": " + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    // From here the relay owns fd and closes it in its destructor; the port comes from
    // getsockname, so a listenPort of 0 yields the one the kernel chose.
    return std::unique_ptr<UdpRelay>(new UdpRelay(settings, fd, ntohs(bound.sin_port), upstream));
}

UdpRelay::UdpRelay(const RelaySettings& settings, int listenSocket, std::uint16_t port,
                   const sockaddr_in& upstream)
    : _settings(settings),
      _listen(listenSocket),
      _port(port),
      _upstream(upstream),
      _buffer(kMaxDatagram) {}

UdpRelay::~UdpRelay() {
    close(_listen);
}

UdpRelay::Flow* UdpRelay::FlowFor(const sockaddr_in& client) {
    const std::uint64_t key = AddressKey(client);
    if (auto it = _byAddress.find(key); it != _byAddress.end())
        return it->second;
    // Flows are not removed while the relay lives, so a known address is still served when the
    // limit is reached, and only a new one is turned away.
    if (_flows.size() >= _settings.maxClients)
        return nullptr;
    std::string why;
    const int fd = UdpSocket(why);
    if (fd < 0)
        return nullptr;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&_upstream), sizeof _upstream) != 0) {
        close(fd);
        return nullptr;
    }
    // Each flow takes two consecutive seeds: with base b, the first client gets b and b + 1, the
    // second b + 2 and b + 3. Computed before push_back, which changes the size.
    const std::uint64_t seed = SplitMix(_settings.seed) + 2 * _flows.size();
    _flows.push_back(std::make_unique<Flow>(_settings.link, seed, client, fd));
    // The map borrows the pointer; it stays valid when _flows grows, since the vector moves the
    // unique_ptr and not the Flow.
    _byAddress.emplace(key, _flows.back().get());
    return _flows.back().get();
}

void UdpRelay::ReadFromClients(TimePoint now) {
    for (int i = 0; i < kReadsPerWake; ++i) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t got = recvfrom(_listen, _buffer.data(), _buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &length);
        if (got < 0)
            return;  // drained (EAGAIN) or a passing error: the next wait tries again
        Flow* flow = FlowFor(from);
        if (!flow) {
            // Counted per datagram, not per address; a failed socket or connect for a new client
            // ends up here too.
            ++_refused;
            continue;
        }
        // Copied out, as the next read overwrites _buffer; an empty datagram (got == 0) is valid
        // and passes too.
        flow->toServer.Offer(now, std::string(_buffer.data(), static_cast<std::size_t>(got)));
    }
}

void UdpRelay::ReadFromServer(Flow& flow, TimePoint now) {
    for (int i = 0; i < kReadsPerWake; ++i) {
        const ssize_t got = recv(flow.upstream, _buffer.data(), _buffer.size(), 0);
        if (got < 0)
            return;  // drained, or the server's port refused an earlier datagram
        flow.toClient.Offer(now, std::string(_buffer.data(), static_cast<std::size_t>(got)));
    }
}

void UdpRelay::ReleaseDue(TimePoint now) {
    for (const auto& flow : _flows) {
        _due.clear();
        flow->toServer.TakeDue(now, _due);
        for (const std::string& datagram : _due)
            send(flow->upstream, datagram.data(), datagram.size(), 0);
        _due.clear();
        flow->toClient.TakeDue(now, _due);
        // Answers leave from the listening socket, so the client sees them come from the address
        // it sent to.
        for (const std::string& datagram : _due)
            sendto(_listen, datagram.data(), datagram.size(), 0,
                   reinterpret_cast<const sockaddr*>(&flow->client), sizeof flow->client);
    }
}

void UdpRelay::Pump(std::chrono::microseconds budget) {
    const TimePoint deadline = Clock::now() + budget;
    std::vector<pollfd> watched;
    for (;;) {
        TimePoint now = Clock::now();
        // Released before the deadline check, so even a budget of zero sends what is due, though
        // it reads nothing.
        ReleaseDue(now);
        if (now >= deadline)
            return;
        TimePoint wake = deadline;
        for (const auto& flow : _flows) {
            for (const LossyPath* path : {&flow->toServer, &flow->toClient})
                if (auto due = path->NextDue())
                    wake = std::min(wake, *due);
        }
        // Slot 0 is the listening socket and slot i belongs to _flows[i - 1]; the read loop below
        // depends on this order.
        watched.assign(1, pollfd{_listen, POLLIN, 0});
        for (const auto& flow : _flows)
            watched.push_back(pollfd{flow->upstream, POLLIN, 0});
        // A release may already be overdue, hence the floor of zero. ppoll takes nanoseconds, so
        // short delays are not rounded to milliseconds: 1.5 s becomes {1, 500000000}.
        const auto wait = std::max(wake - now, Clock::duration::zero());
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
        const timespec timeout{static_cast<time_t>(seconds.count()),
                               static_cast<long>(std::chrono::nanoseconds(wait - seconds).count())};
        if (ppoll(watched.data(), watched.size(), &timeout, nullptr) < 0) {
            if (errno == EINTR)
                return;
            continue;
        }
        now = Clock::now();
        if (watched[0].revents != 0)
            ReadFromClients(now);
        // Reading from the clients may have added flows: only the ones polled are looked at.
        for (std::size_t i = 1; i < watched.size(); ++i)
            if (watched[i].revents != 0)
                ReadFromServer(*_flows[i - 1], now);
    }
}

RelayCounters UdpRelay::Counters() const {
    RelayCounters total;
    total.refusedClients = _refused;
    const auto add = [](PathCounters& sum, const PathCounters& one) {
        sum.offered += one.offered;
        sum.lost += one.lost;
        sum.overflowed += one.overflowed;
        sum.released += one.released;
        sum.shortestDelay = std::min(sum.shortestDelay, one.shortestDelay);
        sum.longestDelay = std::max(sum.longestDelay, one.longestDelay);
        sum.totalDelay += one.totalDelay;
    };
    for (const auto& flow : _flows) {
        add(total.toServer, flow->toServer.Counters());
        add(total.toClients, flow->toClient.Counters());
    }
    return total;
}

}  // namespace hexfall::net_relay
