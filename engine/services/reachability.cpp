/*
 * Reports the network state from a scan of the machine's interfaces, with an override taking
 * precedence and a short-lived cache in between.
 */
#include "engine/services/reachability.hpp"

#include <ifaddrs.h>
#include <net/if.h>

namespace engine::services {
namespace {

NetworkReachability QueryDevice() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return NetworkReachability::NotReachable;
    bool reachable = false;
    for (const ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        reachable =
            entry->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                     : NetworkReachability::NotReachable;
}

}  // namespace

NetworkReachability Reachability::InternetReachability() {
    // Leaves the cache alone, so clearing the override may bring back an answer found before it
    // was set.
    if (_override)
        return *_override;
    const auto now = std::chrono::steady_clock::now();
    // The first call always scans; 0.4 seconds later the stored answer is reused, a failed scan's
    // included.
    if (!_checkedAt || now - *_checkedAt >= std::chrono::duration<double>(REFRESH_SECONDS)) {
        _last = QueryDevice();
        _checkedAt = now;
    }
    return _last;
}

}  // namespace engine::services
