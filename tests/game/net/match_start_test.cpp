/*
 * Runs the rule that decides whether a match starts now over a table of rooms. Each case gives the
 * rule, the people present, whether the host asked and the seconds waited, and the loop compares
 * one call's answer with the expected one. The calls share no state, so the order of cases is
 * free.
 */
#include <optional>

#include <gtest/gtest.h>

#include "game/net/match_start.hpp"

namespace hexfall::test {
namespace {

namespace net = vinto::game::net;

TEST(MatchStart, AHostedRoomStartsOnlyOnTheHostsPlayADedicatedOneOnItsCountOrWait) {
    const net::MatchStartRule hosted{true, 0, 20.0};
    const net::MatchStartRule hostedWithCount{true, 2, 20.0};
    const net::MatchStartRule dedicated{false, 0, 20.0};
    // A count of 0, as in the rule above, asks for no number of people, so only the wait can start
    // that room.
    const net::MatchStartRule dedicatedForThree{false, 3, 20.0};
    struct Case {
        const char* what;
        net::MatchStartRule rule;
        std::size_t people;
        bool hostAsked;
        // Empty when nobody is in the room. The limit is inclusive: against a wait of 20.0, 19.9
        // does not start and 20.0 does.
        std::optional<double> waited;
        bool starts;
    };
    const Case cases[] = {
        {"hosted: the host's Play", hosted, 1, true, 0.0, true},
        {"hosted: long past the wait, nobody pressed", hosted, 2, false, 600.0, false},
        {"hosted: a count of people never starts it", hostedWithCount, 2, false, 1.0, false},
        {"hosted: the host pressed but everybody left", hosted, 0, true, std::nullopt, false},
        {"dedicated: enough people", dedicatedForThree, 3, false, 1.0, true},
        {"dedicated: not yet enough, not yet the wait", dedicatedForThree, 2, false, 19.9, false},
        {"dedicated: the wait is over", dedicatedForThree, 2, false, 20.0, true},
        {"dedicated: the wait alone", dedicated, 1, false, 20.0, true},
        {"dedicated: an empty room waits for nobody", dedicated, 0, false, std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(net::MatchStartsNow(c.rule, c.people, c.hostAsked, c.waited), c.starts) << c.what;
}

}  // namespace
}  // namespace hexfall::test
