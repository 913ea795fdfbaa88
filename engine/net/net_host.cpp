/*
 * Wraps one ENet host and hides its peer pointers behind numeric ids. Listen and Client initialise
 * ENet, create the host and pass it to Impl, which owns it from then on. Adopt gives a peer its
 * id, at Connect for outgoing peers and at the connect event for incoming ones, and records it
 * both in the map and in the peer's data field. The two records must be set and cleared together,
 * because ENet reuses its peer slots. Service has to be called regularly: it moves traffic and
 * turns ENet's events into NetEvents.
 */
#include "engine/net/net_host.hpp"

#include <enet/enet.h>

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace engine::net {
namespace {

/// ENet wants one initialisation per process, before the first host, and a matching
/// deinitialisation at exit.
bool InitialiseOnce(std::string& why) {
    // The attempt is made once per process and its result kept, so after a failure every later
    // call returns false with `why` set again, without a retry.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        ready = enet_initialize() == 0;
        if (ready)
            std::atexit(enet_deinitialize);
    });
    if (!ready)
        why = "the network library could not be initialised";
    return ready;
}

std::string AddressText(const ENetAddress& address) {
    char ip[64] = {};
    if (enet_address_get_host_ip(&address, ip, sizeof ip) != 0)
        return "?:" + std::to_string(address.port);
    return std::string(ip) + ":" + std::to_string(address.port);
}

}  // namespace

struct NetHost::Impl {
    ENetHost* host = nullptr;
    // The pointers belong to the ENet host and are not freed here. An entry may still be
    // connecting or leaving, so being in the map does not mean being connected.
    std::unordered_map<PeerId, ENetPeer*> peers;
    // Incremented before use, so the first id is 1 and a null data field can mean "no id yet".
    PeerId lastId = 0;
    std::uint32_t peerTimeoutMs = 0;
    // ENet's own totals are 32 bits wide: they are folded in here and restarted before they wrap.
    std::uint64_t sent = 0;
    std::uint64_t received = 0;

    // Runs after each Service and Flush. The order matters: add first, then zero, or the bytes
    // counted since the last fold would be lost.
    void FoldTotals() {
        sent += host->totalSentData;
        received += host->totalReceivedData;
        host->totalSentData = 0;
        host->totalReceivedData = 0;
    }

    ~Impl() {
        if (host) {
            // Destroying the host discards its queues, so packets and disconnect notices still
            // waiting are sent first.
            enet_host_flush(host);
            enet_host_destroy(host);
        }
    }

    // The id is stored in the pointer value itself; it points at nothing and must never be
    // dereferenced or freed.
    static PeerId IdOf(const ENetPeer* peer) {
        return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
    }
    PeerId Adopt(ENetPeer* peer) {
        // The 0 keeps ENet's default retry limit. Equal minimum and maximum make the cut-off a
        // fixed time instead of one that varies with the round trip.
        if (peerTimeoutMs > 0)
            enet_peer_timeout(peer, 0, peerTimeoutMs, peerTimeoutMs);
        const PeerId id = ++lastId;
        peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        peers[id] = peer;
        return id;
    }
    [[nodiscard]] ENetPeer* Find(PeerId id) const {
        const auto found = peers.find(id);
        return found == peers.end() ? nullptr : found->second;
    }
};

namespace {

// A null address makes a host that is not bound to a chosen port, as Client needs. The limits are
// set after creation because enet_host_create fills in its own defaults. The two zeros leave
// bandwidth unlimited.
std::unique_ptr<ENetHost, void (*)(ENetHost*)> MakeHost(const ENetAddress* address,
                                                        const HostSettings& settings) {
    ENetHost* host = enet_host_create(address, settings.maxPeers, settings.channels, 0, 0);
    if (host) {
        host->maximumPacketSize = settings.maxPacketBytes;
        host->maximumWaitingData = settings.maxWaitingBytes;
        host->duplicatePeers = settings.peersPerAddress;
    }
    return {host, [](ENetHost* made) {
                if (made)
                    enet_host_destroy(made);
            }};
}

}  // namespace

NetHost::NetHost(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

NetHost::~NetHost() = default;

std::unique_ptr<NetHost> NetHost::Listen(const HostSettings& settings, std::string& why) {
    if (!InitialiseOnce(why))
        return nullptr;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = settings.port;
    // An empty bindAddress leaves ENET_HOST_ANY in place. This call takes a numeric address and
    // does no name lookup.
    if (!settings.bindAddress.empty() &&
        enet_address_set_host_ip(&address, settings.bindAddress.c_str()) != 0) {
        why = "'" + settings.bindAddress + "' is not an address to listen on";
        return nullptr;
    }
    auto host = MakeHost(&address, settings);
    if (!host) {
        why = "cannot listen on UDP port " + std::to_string(settings.port) +
              " (taken, or not allowed)";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // Ownership passes to Impl here; its destructor destroys the host, so the deleter from
    // MakeHost must no longer do it.
    impl->host = host.release();
    impl->peerTimeoutMs = settings.peerTimeoutMs;
    return std::unique_ptr<NetHost>(new NetHost(std::move(impl)));
}

std::unique_ptr<NetHost> NetHost::Client(const HostSettings& settings, std::string& why) {
    if (!InitialiseOnce(why))
        return nullptr;
    auto host = MakeHost(nullptr, settings);
    if (!host) {
        why = "cannot open a UDP socket";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->host = host.release();
    impl->peerTimeoutMs = settings.peerTimeoutMs;
    return std::unique_ptr<NetHost>(new NetHost(std::move(impl)));
}

std::optional<PeerId> NetHost::Connect(const std::string& host, std::uint16_t port,
                                       std::uint32_t code, std::string& why) {
    ENetAddress address{};
    // Accepts a name as well as a numeric address, so it may block while the name is resolved.
    if (enet_address_set_host(&address, host.c_str()) != 0) {
        why = "cannot find the address of '" + host + "'";
        return std::nullopt;
    }
    address.port = port;
    ENetPeer* peer = enet_host_connect(_impl->host, &address, _impl->host->channelLimit, code);
    if (!peer) {
        why = "no free connection slot";
        return std::nullopt;
    }
    // The id is handed out before the connection is made, so the caller can match it to the later
    // Connected or Disconnected event.
    return _impl->Adopt(peer);
}

std::vector<NetEvent> NetHost::Service(std::uint32_t timeoutMs, std::size_t maxEvents) {
    std::vector<NetEvent> events;
    ENetEvent event;
    // Waiting happens only for the first event; the rest are taken as they are.
    int got = enet_host_service(_impl->host, &event, timeoutMs);
    while (got > 0) {
        NetEvent out;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                out.kind = NetEvent::Kind::Connected;
                // An outgoing peer already has its id; an incoming one gets one now.
                out.peer = event.peer->data ? Impl::IdOf(event.peer) : _impl->Adopt(event.peer);
                out.code = event.data;
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                out.kind = NetEvent::Kind::Disconnected;
                // The id is read before the entry is erased and the field cleared. Were the field
                // left set, the next incoming peer in this slot would pass for the old one and get
                // no new id.
                out.peer = Impl::IdOf(event.peer);
                out.code = event.data;
                _impl->peers.erase(out.peer);
                event.peer->data = nullptr;
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                out.kind = NetEvent::Kind::Received;
                out.peer = Impl::IdOf(event.peer);
                out.channel = event.channelID;
                // Copied because a received packet belongs to the caller, who must destroy it.
                out.data.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        if (event.type != ENET_EVENT_TYPE_NONE)
            events.push_back(std::move(out));
        // Events not taken stay queued in ENet for the next call. The test comes after the push,
        // so a maxEvents of 0 still yields one event when one is ready.
        if (events.size() >= maxEvents)
            break;
        got = enet_host_check_events(_impl->host, &event);
    }
    _impl->FoldTotals();
    return events;
}

bool NetHost::Send(PeerId peer, std::uint8_t channel, std::span<const std::uint8_t> data,
                   Delivery delivery) {
    ENetPeer* target = _impl->Find(peer);
    // The channel count is the peer's own, agreed in the handshake, and can be lower than the
    // host's setting.
    if (!target || channel >= target->channelCount)
        return false;
    // A large unreliable packet travels in unreliable fragments too, never as reliable ones.
    const enet_uint32 flags =
        delivery == Delivery::Reliable
            ? ENET_PACKET_FLAG_RELIABLE
            : ENET_PACKET_FLAG_UNSEQUENCED | ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags);
    if (!packet)
        return false;
    // ENet takes over the packet only on success; after a refusal it must be destroyed here. A
    // peer that is not fully connected is refused, and so is a packet above maxPacketBytes.
    if (enet_peer_send(target, channel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void NetHost::Flush() {
    enet_host_flush(_impl->host);
    _impl->FoldTotals();
}

void NetHost::Disconnect(PeerId peer, std::uint32_t reason) {
    // The entry stays in the map until Service reports the disconnect, so the id remains usable
    // for lookups meanwhile.
    if (ENetPeer* target = _impl->Find(peer))
        enet_peer_disconnect_later(target, reason);
}

void NetHost::DisconnectNow(PeerId peer, std::uint32_t reason) {
    ENetPeer* target = _impl->Find(peer);
    if (!target)
        return;
    enet_peer_disconnect_now(target, reason);
    // ENet raises no event for this kind of disconnect, so the cleanup that Service would do
    // happens here. The peer's memory lives as long as the host, so `target` is still valid.
    _impl->peers.erase(peer);
    target->data = nullptr;
}

std::uint16_t NetHost::Port() const {
    ENetAddress bound{};
    // Asks the socket because with port 0 the system picks the number; the host's configured port
    // is the fallback.
    if (enet_socket_get_address(_impl->host->socket, &bound) != 0)
        return _impl->host->address.port;
    return bound.port;
}

std::size_t NetHost::PeerCount() const {
    std::size_t connected = 0;
    // Peers still connecting or disconnecting are in the map too, so the state decides.
    for (const auto& [id, peer] : _impl->peers)
        connected += peer->state == ENET_PEER_STATE_CONNECTED;
    return connected;
}

std::uint32_t NetHost::RoundTripMs(PeerId peer) const {
    const ENetPeer* target = _impl->Find(peer);
    return target ? target->roundTripTime : 0;
}

std::uint64_t NetHost::BytesSent() const {
    // Folded total plus what came since: 5000 and 300 give 5300, and still 5300 after a fold.
    return _impl->sent + _impl->host->totalSentData;
}

std::uint64_t NetHost::BytesReceived() const {
    return _impl->received + _impl->host->totalReceivedData;
}

std::string NetHost::AddressOf(PeerId peer) const {
    const ENetPeer* target = _impl->Find(peer);
    return target ? AddressText(target->address) : std::string();
}

}  // namespace engine::net
