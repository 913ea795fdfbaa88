/*
 * Walks the kernel's list of interface addresses and turns the IPv4 ones that pass the filters
 * into text.
 */
#include "app/lan_addresses.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace hexfall {

std::vector<std::string> LanAddresses() {
    std::vector<std::string> addresses;
    ifaddrs* interfaces = nullptr;
    // Failure gives an empty list, with nothing to free.
    if (getifaddrs(&interfaces) != 0)
        return addresses;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so this test precedes the read of
        // its family.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* ip = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        char text[INET_ADDRSTRLEN] = {};
        if (!inet_ntop(AF_INET, &ip->sin_addr, text, sizeof text))
            continue;
        if (std::find(addresses.begin(), addresses.end(), text) == addresses.end())
            addresses.emplace_back(text);
    }
    // The entries point into this list, so it is freed after the walk.
    freeifaddrs(interfaces);
    return addresses;
}

}  // namespace hexfall
