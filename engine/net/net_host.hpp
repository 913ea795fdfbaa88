#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::net {

/// A peer of a NetHost, valid until its Disconnected event; ids are never reused by a host.
using PeerId = std::uint32_t;

/// What happened on the network since the last Service call.
struct NetEvent {
    enum class Kind : std::uint8_t { Connected, Received, Disconnected };
    Kind kind = Kind::Received;
    PeerId peer = 0;
    std::uint8_t channel = 0;
    /// Received: the packet's bytes. Connected and Disconnected: empty.
    std::vector<std::uint8_t> data;
    /// Connected: the number the other side connected with; Disconnected: the reason it gave
    /// (0 when it timed out or gave none).
    std::uint32_t code = 0;
};

/// How a packet travels: Reliable ones arrive, once and in order on their channel; Unreliable
/// ones may be lost, but never arrive twice and never hold up the channel.
enum class Delivery : std::uint8_t { Reliable, Unreliable };

struct HostSettings {
    /// Address to listen on ("" any, "127.0.0.1" loopback only); unused by a client.
    std::string bindAddress;
    /// UDP port to listen on; 0 takes any free one (Port() then says which).
    std::uint16_t port = 0;
    std::size_t maxPeers = 32;
    std::size_t channels = 2;
    /// A packet larger than this is dropped on arrival, before it is assembled (bytes).
    std::size_t maxPacketBytes = 4096;
    /// Bytes a peer may have queued for reassembly before it is cut off.
    std::size_t maxWaitingBytes = 64 * 1024;
    /// Peers one address may have at once.
    std::size_t peersPerAddress = 4;
    /// A peer that acknowledges nothing for this long (ms) is cut off; 0 keeps ENet's own
    /// (5 to 30 s, by the round trip).
    std::uint32_t peerTimeoutMs = 0;
};

/// A UDP endpoint over ENet: a server listening for peers, or a client with peers it
/// connected to. No ENet type leaves this class. Main thread; not copyable.
class NetHost {
  public:
    /// A host listening on settings.port; nullptr with `why` set when the port cannot be had.
    [[nodiscard]] static std::unique_ptr<NetHost> Listen(const HostSettings& settings,
                                                         std::string& why);
    /// A host that only connects out (to one or a few servers).
    [[nodiscard]] static std::unique_ptr<NetHost> Client(const HostSettings& settings,
                                                         std::string& why);
    ~NetHost();
    NetHost(const NetHost&) = delete;
    NetHost& operator=(const NetHost&) = delete;

    /// Starts connecting to `host`:`port`, handing `code` to the other side; the Connected (or
    /// a Disconnected) event follows from Service. None with `why` when the name does not
    /// resolve or no peer is free.
    std::optional<PeerId> Connect(const std::string& host, std::uint16_t port, std::uint32_t code,
                                  std::string& why);
    /// Sends what is queued, waits at most `timeoutMs` for something to happen, and returns
    /// every event that is ready (at most `maxEvents`, so a flood cannot hold the caller).
    std::vector<NetEvent> Service(std::uint32_t timeoutMs, std::size_t maxEvents = 256);
    /// Queues a packet for `peer`; false when the peer is unknown or the packet cannot be
    /// made. Sent at the next Service or Flush.
    bool Send(PeerId peer, std::uint8_t channel, std::span<const std::uint8_t> data,
              Delivery delivery);
    /// Sends everything queued now.
    void Flush();
    /// Asks `peer` to leave, after what is queued for it, with `reason`; its Disconnected event
    /// follows from Service.
    void Disconnect(PeerId peer, std::uint32_t reason);
    /// Drops `peer` at once, without waiting for its answer (no event follows).
    void DisconnectNow(PeerId peer, std::uint32_t reason);

    /// The UDP port this host is bound to.
    [[nodiscard]] std::uint16_t Port() const;
    /// Connected peers.
    [[nodiscard]] std::size_t PeerCount() const;
    /// The round trip to `peer` as ENet measures it (ms); 0 for an unknown peer.
    [[nodiscard]] std::uint32_t RoundTripMs(PeerId peer) const;
    /// Bytes this host has sent and received on its socket so far, ENet's own headers included.
    [[nodiscard]] std::uint64_t BytesSent() const;
    [[nodiscard]] std::uint64_t BytesReceived() const;
    /// "a.b.c.d:port" of `peer`; empty for an unknown one.
    [[nodiscard]] std::string AddressOf(PeerId peer) const;

  private:
    struct Impl;
    explicit NetHost(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::net
