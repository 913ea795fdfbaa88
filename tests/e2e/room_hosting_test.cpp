/*
 * Calls the token and address generators directly, with no server or client process, and checks
 * the form and distinctness of what they return.
 */
#include <arpa/inet.h>

#include <set>

#include <gtest/gtest.h>

#include "app/host_token.hpp"
#include "app/lan_addresses.hpp"

namespace hexfall {
namespace {

TEST(RoomHosting, EachHostTokenIsFreshHexadecimal) {
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        const std::string token = NewHostToken();
        EXPECT_EQ(token.size(), 32u);
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
        seen.insert(token);
    }
    // The set drops duplicates, so a repeated token would leave fewer than eight.
    EXPECT_EQ(seen.size(), 8u);
}

TEST(RoomHosting, LanAddressesAreIpv4AndNeverLoopback) {
    const std::vector<std::string> addresses = LanAddresses();
    std::set<std::string> distinct(addresses.begin(), addresses.end());
    EXPECT_EQ(distinct.size(), addresses.size());
    // An empty list passes, as on a machine with no network.
    for (const std::string& address : addresses) {
        in_addr parsed{};
        EXPECT_EQ(inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
        EXPECT_NE(address.rfind("127.", 0), 0u) << address;
    }
}

}  // namespace
}  // namespace hexfall
