/*
 * Checks how the match director hands out difficulties and skins to the bots. Both come from the
 * temporary match data: GetBotDifficult spends the counters copied there, while GenerateBotSkins
 * fills the skin list from which GetRandomSkinForBots then takes one entry per call. The tests set
 * the attempts count in the player's record and the bot count in the catalogue, which together
 * decide the size and mix of the list. GenerateBotSkins therefore has to run after those are set
 * and before any skin is taken.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/match/sample_scene_manager.hpp"
#include "tests/game/economy/economy_services_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Level::BotDifficult;

/// The economy registry (skins A, B, C, D in shop order, base skin A, C held back until 5
/// attempts) with the match director on top.
class BotRosterTest : public EconomyServicesTest {
  protected:
    BotRosterTest() {
        // The hook set by the base fixture is copied before it is replaced, and called first, so
        // the economy managers exist when the director is added. The director pointer stays null
        // until the hook has run.
        auto economy = afterCoreManagers;
        afterCoreManagers = [this, economy](vinto::core::Managers::GameManager& r) {
            economy(r);
            director = r.AddManager<DefaultNamespace::SampleSceneManager>();
        };
    }
    void Bots(int count) { catalogue->GameParams.BotsCount = {count}; }
    vinto::game::TempDataContainer& Temp() { return container->Temp; }
    /// The match's skins, as idents in list order.
    std::vector<std::string> Skins() {
        std::vector<std::string> idents;
        // An unfilled entry gets a name of its own, so a test can count it instead of
        // dereferencing null.
        for (const auto* skin : Temp().BotSkins)
            idents.push_back(skin ? skin->Ident : "(none)");
        return idents;
    }
    static int CountOf(const std::vector<std::string>& idents, const std::string& ident) {
        return static_cast<int>(std::count(idents.begin(), idents.end(), ident));
    }

    DefaultNamespace::SampleSceneManager* director = nullptr;
};

TEST_F(BotRosterTest, HarderBotsComeFirstFromTheMatchCopyOfTheCounters) {
    struct Case {
        const char* name;
        std::vector<int> counters;
        std::vector<BotDifficult> expected;
    };
    using enum BotDifficult;
    // Counters are listed easy, normal, hard and spent from the end: {-1, 3, 2} gives two hard,
    // three normal, then easy. Easy is also the answer when nothing is left, so an easy count of 0
    // or -1 does not run out.
    const std::vector<Case> cases{
        {"the default counters make every bot easy", {-1, 0, 0}, {Easy, Easy, Easy, Easy}},
        {"two hard, three normal, then easy",
         {-1, 3, 2},
         {Hard, Hard, Normal, Normal, Normal, Easy}},
        {"exhausted counters fall back to easy", {0, 1, 0}, {Normal, Easy, Easy}},
        {"a positive easy count is spent like the others", {2, 0, 1}, {Hard, Easy, Easy, Easy}},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        God().SetBotDifficultCount(c.counters);
        // The copy is made by hand after the record is set, since the draws read the copy.
        Temp().BotDifficultCount = God().BotDifficultCount();
        std::vector<BotDifficult> drawn;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            drawn.push_back(director->GetBotDifficult());
        EXPECT_EQ(drawn, c.expected);
        EXPECT_EQ(God().BotDifficultCount(), c.counters) << "the record is not drawn from";
    }
}

TEST_F(BotRosterTest, RandomSkinsByAttemptsTierAndBaseSkinsForTheRest) {
    struct Case {
        int attempts;
        int bots;
        std::size_t listSize;
        int randomDraws;  // -1: every entry is a random draw that may be the base skin
    };
    // There are 5 random draws below 10 attempts and 10 below 20; from 20 on, each bot gets one.
    // The list is as long as the larger of draws and bots, so 19 attempts with 3 bots still give
    // 10 entries. Base skins fill the rest: 20 bots with 5 draws leave 15 of them.
    const std::vector<Case> cases{
        {0, 20, 20, 5},  {9, 20, 20, 5},   {10, 20, 20, 10},
        {19, 3, 10, 10}, {20, 20, 20, -1}, {35, 3, 3, -1},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attempts << " attempts, " << c.bots << " bots");
        God().SetAttemptsCount(c.attempts);
        Bots(c.bots);
        int baseSkinsSeen = 0;
        for (int match = 0; match < 20; ++match) {
            // Leftover empty entries from an earlier match must be replaced, not added to.
            Temp().BotSkins.assign(3, nullptr);
            director->GenerateBotSkins();
            const auto idents = Skins();
            ASSERT_EQ(idents.size(), c.listSize);
            EXPECT_EQ(CountOf(idents, "(none)"), 0);
            if (c.attempts < 5) {
                EXPECT_EQ(CountOf(idents, "C"), 0) << "C is not yet available";
            }
            if (c.randomDraws >= 0) {
                EXPECT_EQ(CountOf(idents, "A"), static_cast<int>(c.listSize) - c.randomDraws)
                    << "the first available skin is left out of the draws";
            }
            baseSkinsSeen += CountOf(idents, "A");
        }
        // Counted over 20 matches, because a single short list may well miss the base skin by
        // chance.
        if (c.randomDraws < 0) {
            EXPECT_GT(baseSkinsSeen, 0) << "from 20 attempts the first available skin is drawn";
        }
    }
}

TEST_F(BotRosterTest, TheFilledListIsShuffledAndBotsTakeFromItsEnd) {
    Boot();
    God().SetAttemptsCount(5);
    Bots(20);
    // With 5 attempts there are 5 draws and 15 base skins. Without a shuffle the draws would fill
    // the first five places, so another skin further back shows that the list was mixed. Ten
    // matches keep chance from deciding it.
    bool randomSkinAfterTheFirstFive = false;
    for (int match = 0; match < 10; ++match) {
        director->GenerateBotSkins();
        const auto idents = Skins();
        for (std::size_t i = 5; i < idents.size(); ++i)
            randomSkinAfterTheFirstFive |= idents[i] != "A";
    }
    EXPECT_TRUE(randomSkinAfterTheFirstFive) << "the base skins are not left at the end";

    Bots(3);
    God().SetAttemptsCount(15);
    director->GenerateBotSkins();
    const auto before = Skins();
    ASSERT_EQ(before.size(), 10u);
    // Skins are taken from the back, so the first bot gets entry 9 of the ten, the next one 8,
    // then 7.
    for (int bot = 0; bot < 3; ++bot)
        EXPECT_EQ(director->GetRandomSkinForBots()->Ident, before[before.size() - 1 - bot]);
    EXPECT_EQ(Temp().BotSkins.size(), 7u) << "three of the ten are worn, the rest never";
}

// B, C and D are held back until 1000 attempts, which leaves the base skin alone and the draws
// without a candidate. The list still has the 10 entries that 12 attempts call for, more than the
// 4 bots need, and the base skin fills them all.
TEST_F(BotRosterTest, WithNothingAboveTheFirstSkinTheBotsWearTheBaseSkin) {
    Boot();
    auto& schedule = catalogue->GameParams.CurrentSkinsFilterByAttemptsCount;
    schedule.clear();
    for (const char* ident : {"B", "C", "D"})
        schedule.push_back({catalogue->GetResourceByIdent(ident), 1000});
    God().SetAttemptsCount(12);
    Bots(4);
    director->GenerateBotSkins();
    EXPECT_EQ(Skins(), std::vector<std::string>(10, "A"));
}

}  // namespace
}  // namespace hexfall::test
