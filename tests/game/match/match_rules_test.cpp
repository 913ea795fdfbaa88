/*
 * Checks how a match hands out places from a series of eliminations. The fixture seats the player
 * and the bots, closes the seating and begins play, in that order, and its listener on OnPlace
 * appends what is raised to a list. The tests then eliminate seats and compare two views of the
 * outcome: what Eliminate returns and what the listener heard. Seat numbers follow the order of
 * seating, while place numbers count down from the back, so 0 is the best place.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/match/match_rules.hpp"

namespace hexfall::test {
namespace {

using vinto::game::match::MatchPlace;
using vinto::game::match::MatchRules;
using vinto::game::match::SeatKind;

/// A match of the player (seat 0) and `bots` bots (seats 1 ...), seating closed, play begun at
/// game time 10; every place raised is kept in `raised`.
class MatchRulesTest : public ::testing::Test {
  protected:
    // Call it once in a test: Reset keeps the listeners, so a second call would subscribe again
    // and put each place into the list twice.
    void Match(int bots) {
        rules.Reset(bots + 1);
        rules.OnPlace.Subscribe([this](const MatchPlace& place) { raised.push_back(place); });
        rules.Seat(SeatKind::Player);
        for (int i = 0; i < bots; ++i)
            rules.Seat(SeatKind::Bot);
        rules.CloseSeating();
        rules.BeginPlay(10.0);
    }

    MatchRules rules;
    std::vector<MatchPlace> raised;
};

TEST_F(MatchRulesTest, PlacesGoFromTheBackAndTheLastOneStandingWins) {
    Match(3);
    rules.Eliminate(2, 12.5);
    rules.Eliminate(0, 14.0);
    EXPECT_FALSE(rules.Decided());
    // Seat 3 is the third of four to go, so this one call settles two places: place 1 for seat 3
    // and place 0 for seat 1, left standing.
    const auto given = rules.Eliminate(3, 20.0);
    ASSERT_EQ(given.size(), 2u);
    EXPECT_TRUE(rules.Decided());
    EXPECT_EQ(rules.Winner(), 1);
    ASSERT_EQ(raised.size(), 4u);
    const int seats[] = {2, 0, 3, 1};
    const int places[] = {3, 2, 1, 0};
    // Times count from the start of play at 10: a fall at 12.5 gives 2.5, and the winner shares
    // the 10.0 of the fall that decided the match.
    const double times[] = {2.5, 4.0, 10.0, 10.0};
    for (std::size_t i = 0; i < raised.size(); ++i) {
        EXPECT_EQ(raised[i].seat, seats[i]) << i;
        EXPECT_EQ(raised[i].place, places[i]) << i;
        EXPECT_DOUBLE_EQ(raised[i].time, times[i]) << i;
        EXPECT_EQ(raised[i].standing, i == 3) << i;
    }
    // The winner stays on the floor.
    EXPECT_TRUE(rules.InPlay(1));
    EXPECT_EQ(rules.InPlayCount(), 1);
}

TEST_F(MatchRulesTest, NothingCountsTwiceOrAfterTheMatchIsDecided) {
    Match(2);
    EXPECT_EQ(rules.Eliminate(1, 11.0).size(), 1u);
    EXPECT_TRUE(rules.Eliminate(1, 12.0).empty());  // already out
    EXPECT_TRUE(rules.Eliminate(7, 12.0).empty());  // never seated
    EXPECT_TRUE(rules.Eliminate(-1, 12.0).empty());
    EXPECT_EQ(rules.Eliminate(2, 13.0).size(), 2u);  // and the player wins standing
    EXPECT_EQ(rules.Winner(), 0);
    EXPECT_TRUE(rules.Eliminate(0, 30.0).empty());  // the winner falling later changes nothing
    EXPECT_EQ(raised.size(), 3u);
    EXPECT_EQ(rules.PlaceOf(0)->place, 0);
    EXPECT_TRUE(rules.PlaceOf(0)->standing);
}

// While the bots still join, the first one is alone on the floor without having won.
TEST_F(MatchRulesTest, NobodyWinsBeforeSeatingIsClosed) {
    // Three seats are reserved but two are filled when seat 0 falls, which leaves seat 1 alone.
    // The match must stay undecided, because a third participant can still join.
    rules.Reset(3);
    rules.Seat(SeatKind::Bot);
    rules.Seat(SeatKind::Bot);
    rules.Eliminate(0, 0.0);
    EXPECT_FALSE(rules.Decided());
    rules.Seat(SeatKind::Bot);
    rules.CloseSeating();
    EXPECT_FALSE(rules.Decided());
    rules.Eliminate(2, 0.0);
    EXPECT_EQ(rules.Winner(), 1);
}

TEST_F(MatchRulesTest, AMatchOfOneSeatEndsWhenItsOnlyParticipantFallsOut) {
    Match(0);
    EXPECT_FALSE(rules.Decided());
    // With nobody left to stand, the last fall gives one place instead of two. It is place 0, but
    // not a standing one, so there is no winner.
    const auto given = rules.Eliminate(0, 15.0);
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0].place, 0);
    EXPECT_FALSE(given[0].standing);
    EXPECT_TRUE(rules.Decided());
    EXPECT_FALSE(rules.Winner());
}

TEST_F(MatchRulesTest, PlayBeginsOnceAndTimesCountFromIt) {
    rules.Reset(2);
    int began = 0;
    rules.OnPlayBegan.Subscribe([&](double) { ++began; });
    // Before play has begun the elapsed time is 0, whatever the clock says.
    EXPECT_DOUBLE_EQ(rules.SincePlayBegan(5.0), 0.0);
    rules.BeginPlay(4.0);
    // The second call is ignored: the start stays at 4.0, so 5.5 gives 1.5 and not a negative
    // time.
    rules.BeginPlay(6.0);
    EXPECT_EQ(began, 1);
    EXPECT_DOUBLE_EQ(rules.PlayStart(), 4.0);
    EXPECT_DOUBLE_EQ(rules.SincePlayBegan(5.5), 1.5);
}

TEST_F(MatchRulesTest, ResetStartsTheNextMatchWithTheSameListeners) {
    Match(1);
    rules.Eliminate(1, 11.0);
    rules.Reset(3);
    EXPECT_FALSE(rules.Decided());
    EXPECT_FALSE(rules.PlayBegan());
    EXPECT_EQ(rules.Seated(), 0);
    EXPECT_TRUE(rules.Given().empty());
    for (int i = 0; i < 3; ++i)
        rules.Seat(SeatKind::Bot);
    EXPECT_THROW(rules.Seat(SeatKind::Bot), std::logic_error);
    rules.CloseSeating();
    // The first match left two places here, those of seat 1 and of the winner. Clearing them shows
    // that the old subscription alone delivers the new match's place, which is 2 for the first of
    // three to fall.
    raised.clear();
    rules.Eliminate(0, 1.0);
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].place, 2);
}

}  // namespace
}  // namespace hexfall::test
