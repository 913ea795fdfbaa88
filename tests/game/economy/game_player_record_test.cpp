/*
 * Exercises the player record on its own, without booting the game: which writes raise the change
 * event, how wins and losses move the bot difficulty counters, and how the record is written to
 * and read from JSON text. Event counts are running totals within a test, so adding or moving a
 * setter call shifts the later expectations. The counter rules are table-driven, with one named
 * case per situation.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_params_static_data.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/economy/game_user_data.hpp"
#include "game/economy/rate_us_show_time_constants.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/persistence_registry.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Data::Dynamic::FromJsonText;
using vinto::core::Data::Dynamic::ToJsonText;
using vinto::game::GameParamsStaticData;
using vinto::game::GameUserData;
using vinto::game::Level::BotDifficult;

TEST(GameRecord, SettersRaiseOnlyOnARealChangeAndCountersNeverGoNegative) {
    GameUserData god;
    int events = 0;
    god.UserDataChangedEvent.Subscribe([&] { ++events; });
    // The raw argument is compared with the stored value before it is raised to 0: -5 differs from
    // 0, so the event fires although 0 is stored again.
    god.SetCurrentLevelIndex(-5);
    EXPECT_EQ(god.CurrentLevelIndex(), 0);
    EXPECT_EQ(events, 1) << "a negative write on 0 stores 0 and still raises";
    god.SetCurrentLevelIndex(0);
    god.SetAttemptsCount(0);
    god.SetRegistrationTime(0);
    god.SetRateUsShowTime(0);
    EXPECT_EQ(events, 1);
    // Three more events follow: 0 to 3, 3 to 0 by way of -1, and the show time. The show time may
    // be negative, since -2 is a marker and is kept as it is.
    god.SetAttemptsCount(3);
    god.SetAttemptsCount(-1);
    EXPECT_EQ(god.AttemptsCount(), 0);
    god.SetRateUsShowTime(vinto::game::Data::RateUsShowTimeConstants::WAIT_FOR_WIN_AND_UPDATE_TIME);
    EXPECT_EQ(god.RateUsShowTime(), -2);
    EXPECT_EQ(events, 4);

    EXPECT_FALSE(god.SkinResourceIdent()) << "unset until start-up fills it";
    // Unset and empty are different states, so this write is a change. It raises event 5, "Plain"
    // raises event 6, and the two repeats raise nothing.
    god.SetSkinResourceIdent("");
    EXPECT_EQ(god.SkinResourceIdent(), "") << "the empty identifier counts as set";
    god.SetSkinResourceIdent("");
    god.SetTextSkinResourceIdent("Plain");
    god.SetTextSkinResourceIdent("Plain");
    EXPECT_EQ(events, 6);

    god.SetBotDifficultCount(std::vector<int>{-1, 0, 0});
    god.SetBotDifficultCount(std::vector<int>{-1, 0, 0});
    EXPECT_EQ(events, 7);
    god.SetBotDifficultCount(BotDifficult::Hard, 4);
    EXPECT_EQ(god.GetBotDifficultCount(BotDifficult::Hard), 4);
    EXPECT_EQ(events, 7) << "a single counter is stored silently";
}

// One row of the table: the counters in `start` receive one update per entry of `deltas` and must
// end as `expected`.
struct BotCase {
    const char* name;
    std::vector<int> start;
    std::vector<int> deltas;
    std::vector<int> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const BotCase& c, std::ostream* os) {
    *os << c.name;
}

class BotDifficultCounters : public ::testing::TestWithParam<BotCase> {};

TEST_P(BotDifficultCounters, MoveByTheWinAndLossBudgets) {
    const BotCase& c = GetParam();
    GameParamsStaticData params;  // max 20 bots, 3 steps per win, 2 per loss
    GameUserData god;
    // Set before subscribing, so that the event of this write is not counted.
    god.SetBotDifficultCount(c.start);
    int events = 0;
    god.UserDataChangedEvent.Subscribe([&] { ++events; });
    for (int delta : c.deltas)
        god.UpdateBotDifficultCount(delta, params);
    EXPECT_EQ(god.BotDifficultCount(), c.expected);
    // An update raises the event even when no counter moves, as in the loss on the defaults.
    EXPECT_EQ(events, static_cast<int>(c.deltas.size()));
}

// A win fills counters from the front up to 20, a loss drains them from the back down to 0, and a
// counter at -1 is passed over. Seven wins give 7 * 3 = 21 steps: 20 fill the second counter and 1
// spills into the third. The loss after them takes 2: the third counter's 1, then 1 from the
// second, leaving 19 and 0.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, BotDifficultCounters,
    ::testing::Values(BotCase{"OneWin", {-1, 0, 0}, {1}, {-1, 3, 0}},
                      BotCase{"SevenWins", {-1, 0, 0}, {1, 1, 1, 1, 1, 1, 1}, {-1, 20, 1}},
                      BotCase{
                          "SevenWinsThenALoss", {-1, 0, 0}, {1, 1, 1, 1, 1, 1, 1, -1}, {-1, 19, 0}},
                      BotCase{"LossOnTheDefaultsChangesNothing", {-1, 0, 0}, {-1}, {-1, 0, 0}},
                      BotCase{"ZeroCountsAsALoss", {2, 2, 2}, {0}, {2, 2, 0}},
                      BotCase{"LossesStopAtZero", {1, 0, 1}, {-1, -1}, {0, 0, 0}},
                      BotCase{"AllFullLeavesTheWinUnspent", {20, 20, 20}, {1}, {20, 20, 20}},
                      BotCase{"AboveTheMaximumTakesNoMore", {25, 0, 0}, {1}, {25, 3, 0}},
                      BotCase{"ShortListsMoveWhatTheyHave", {5}, {1}, {8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameRecord, StoredTextHasTheBaseMembersFirstAndReadsOldRecords) {
    GameUserData god;
    // An unset skin is written as "", the same text as a skin set to empty, so the difference is
    // lost once the record is stored.
    EXPECT_EQ(ToJsonText(god),
              R"({"_items":[],"_name":"","_currentLevelIndex":0,"_attemptsCount":0,)"
              R"("_registrationTime":0,"_rateUsShowTime":0,"_skinResourceIdent":"",)"
              R"("_textSkinResourceIdent":"","_botDifficultCount":[]})");
    god.AddItemAmount(ItemType::Resource, "Coins", 3);
    god.SetName("Ann");
    god.SetCurrentLevelIndex(4);
    god.SetAttemptsCount(9);
    // Larger than a signed 32-bit integer can hold (2,147,483,647), so the round trip shows that
    // the time is not narrowed to one.
    god.SetRegistrationTime(4'000'000'000u);
    god.SetRateUsShowTime(-1);
    god.SetSkinResourceIdent("Hat");
    god.SetTextSkinResourceIdent("Plain");
    god.SetBotDifficultCount(std::vector<int>{-1, 3, 0});
    const std::string text = ToJsonText(god);
    EXPECT_EQ(text,
              R"({"_items":[{"Type":0,"Ident":"Coins","Amount":3}],"_name":"Ann",)"
              R"("_currentLevelIndex":4,"_attemptsCount":9,"_registrationTime":4000000000,)"
              R"("_rateUsShowTime":-1,"_skinResourceIdent":"Hat","_textSkinResourceIdent":"Plain",)"
              R"("_botDifficultCount":[-1,3,0]})");
    GameUserData copy;
    FromJsonText(text, copy);
    EXPECT_EQ(ToJsonText(copy), text);

    // Members absent from the text stay unset or empty, which lets start-up tell them from stored
    // values and fill them in.
    GameUserData old;
    FromJsonText(R"({"_items":[],"_name":"Old","_attemptsCount":2})", old);
    EXPECT_EQ(old.AttemptsCount(), 2);
    EXPECT_FALSE(old.SkinResourceIdent());
    EXPECT_TRUE(old.BotDifficultCount().empty());

    LogCapture logs;
    // A list of the wrong length is dropped as a whole, not padded: [4,1] leaves no counters at
    // all.
    GameUserData edited;  // the setters keep both at 0 or above; so does reading
    FromJsonText(R"({"_currentLevelIndex":-3,"_attemptsCount":-1,"_rateUsShowTime":-2,)"
                 R"("_botDifficultCount":[4,1]})",
                 edited);
    EXPECT_EQ(edited.CurrentLevelIndex(), 0);
    EXPECT_EQ(edited.AttemptsCount(), 0);
    EXPECT_EQ(edited.RateUsShowTime(), -2);
    EXPECT_TRUE(logs.Contains("_currentLevelIndex was -3"));
    EXPECT_TRUE(logs.Contains("_attemptsCount was -1"));
    EXPECT_TRUE(edited.BotDifficultCount().empty()) << "start-up puts the designer's in";
    EXPECT_TRUE(logs.Contains("_botDifficultCount has 2 counters"));

    // The bad counter is found before the base part is applied, so a failed read does not leave
    // the new name behind.
    GameUserData bad;
    bad.SetName("Kept");
    EXPECT_THROW(FromJsonText(R"({"_name":"New","_botDifficultCount":[1,"2"]})", bad),
                 vinto::core::Data::Dynamic::StoredFormatError);
    EXPECT_EQ(bad.Name(), "Kept") << "the base part is not read when a game member is bad";
}

}  // namespace
}  // namespace hexfall::test
