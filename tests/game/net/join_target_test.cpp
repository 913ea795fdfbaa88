/*
 * Checks how a typed join address is split into host and port, using one table of good and bad
 * texts that runs through a single loop.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/net/join_target.hpp"

namespace hexfall::test {
namespace {

namespace net = vinto::game::net;

TEST(JoinTarget, ReadsNamesAddressesAndPorts) {
    const struct {
        const char* text;
        // An IPv6 host loses its brackets: "[fe80::1]:65535" gives "fe80::1" and 65535, while a
        // bare "::1" is refused.
        std::optional<std::pair<std::string, std::uint16_t>> want;
    } cases[] = {
        {"example.org", {{"example.org", net::kDefaultPort}}},
        {"127.0.0.1:9000", {{"127.0.0.1", 9000}}},
        {"[::1]", {{"::1", net::kDefaultPort}}},
        {"[fe80::1]:65535", {{"fe80::1", 65535}}},
        {"", std::nullopt},
        {":7457", std::nullopt},
        {"host:", std::nullopt},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:12ab", std::nullopt},
        {"::1", std::nullopt},
        {"[::1", std::nullopt},
        {"[]:1", std::nullopt},
        {"[::1]x", std::nullopt},
        {"a b", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto got = net::ParseJoinTarget(c.text, why);
        // Stops the test on a mismatch, since the lines below read c.want whenever got holds a
        // value.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->host, c.want->first) << c.text;
            EXPECT_EQ(got->port, c.want->second) << c.text;
            EXPECT_TRUE(got->hostToken.empty());
        } else {
            // A refusal must also give its reason through why.
            EXPECT_FALSE(why.empty()) << c.text;
        }
    }
}

}  // namespace
}  // namespace hexfall::test
