/*
 * Boots a small catalogue on an empty store and checks the player and chest records the first
 * start writes, then restarts on those texts and on a hand-written old record. The fixture's
 * constructor sets the catalogue builder before a test calls Boot(), and Restart() goes on from
 * what is stored. Whole strings are compared, so member order is part of the expected format.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "tests/support/persistence_registry.hpp"

namespace hexfall::test {
namespace {

using vinto::game::GameDynamicDataContainer;
using vinto::game::GameStaticDataContainer;

class FirstStartTest
    : public PersistenceRegistry<GameStaticDataContainer, GameDynamicDataContainer> {
  protected:
    FirstStartTest() {
        build = [](GameStaticDataContainer& c) {
            AddResource(c, "Coins");
            AddResource(c, "Gems");
            AddResource(c, "Hat", "Skin");
            AddResource(c, "Plain", "TextSkin");
            // BaseParams takes the addresses of these chests below, so a chest must stay in place
            // while later AddChest calls grow the catalogue.
            auto& welcome = AddChest(c, "Welcome",
                                     {Reward(ItemType::Resource, "Coins", 100, 100),
                                      Reward(ItemType::Resource, "Gems", 2, 2, "1")});
            auto& android = AddChest(c, "AndroidGift", {Reward(ItemType::Resource, "Gems", 5, 5)});
            auto& ios = AddChest(c, "IosGift", {Reward(ItemType::Resource, "Gems", 50, 50)});
            // The price of 1000 Gems is beyond a new player, so this chest is listed for the first
            // start yet appears in neither expected text.
            auto& locked = AddChest(c, "Locked", {Reward(ItemType::Resource, "Gems", 1, 1)},
                                    {{ItemType::Resource, "Gems", 1000}});
            c.BaseParams.UserFirstInitChests = {&welcome, &locked};
            c.BaseParams.AndroidUserFirstInitChests = {&android};
            c.BaseParams.IosUserFirstInitChests = {&ios};
            c.GameParams.BaseSkin = c.GetResourceByIdent("Hat");
            c.GameParams.BaseTextSkin = c.GetResourceByIdent("Plain");
            c.GameParams.ProgressStepsCount = 10;
        };
    }

    // Gems are 2 from Welcome plus 5 from AndroidGift, 7 in all; the 50 of IosGift are not granted
    // here.
    static constexpr const char* kFirstGod =
        R"({"_items":[{"Type":0,"Ident":"Coins","Amount":100},{"Type":0,"Ident":"Gems","Amount":7}],)"
        R"("_name":"Player","_currentLevelIndex":0,"_attemptsCount":0,)"
        R"("_registrationTime":1700000000,"_rateUsShowTime":0,"_skinResourceIdent":"Hat",)"
        R"("_textSkinResourceIdent":"Plain","_botDifficultCount":[-1,0,0]})";
    // Welcome's Gems reward was built with the extra argument "1" and gets a partsCounts entry;
    // AndroidGift's was built without it and gets none.
    static constexpr const char* kFirstChests =
        R"({"_chests":[{"Ident":"Welcome","Tries":1,"Count":1,"LastUpdateTime":1700000000,)"
        R"("partsCounts":[{"Ident":"Resource_Gems","Count":1}]},)"
        R"({"Ident":"AndroidGift","Tries":1,"Count":1,"LastUpdateTime":1700000000,)"
        R"("partsCounts":[]}]})";
};

TEST_F(FirstStartTest, AnEmptyStoreGetsANewPlayerAndTheFirstStartChests) {
    Boot();
    EXPECT_EQ(Stored("god"), kFirstGod);
    EXPECT_EQ(Stored("chests"), kFirstChests);
    EXPECT_EQ(container->God().SkinResourceStaticData(), catalogue->GetResourceByIdent("Hat"));
    EXPECT_EQ(container->God().TextSkinResourceStaticData(),
              catalogue->GetResourceByIdent("Plain"));
    Run(0.2);
    EXPECT_EQ(engine->GetPrefs().FlushCount(), 1u) << "the whole start-up burst flushes once";
}

TEST_F(FirstStartTest, ASecondStartReadsTheTextsBackAndGrantsNothingAgain) {
    Boot();
    Run(0.2);
    startSeconds += 3600;
    Restart();
    EXPECT_EQ(Stored("god"), kFirstGod) << "name and registration time are not set again";
    EXPECT_EQ(Stored("chests"), kFirstChests);
    EXPECT_EQ(container->God().Statistics().LastLoginTime(), 1'700'003'600u);
    EXPECT_EQ(container->God().Statistics().RegistrationTime(), 1'700'003'600u)
        << "statistics live in memory only";
}

TEST_F(FirstStartTest, AnOldRecordIsCompletedAndAnEmptySkinIsKept) {
    Boot();
    Run(0.2);
    // The "chests" text is left alone, so the first start's openings still count and the emptied
    // item list is not refilled.
    engine->GetPrefs().SetString(
        "god", R"({"_items":[],"_name":"Veteran","_attemptsCount":25,"_skinResourceIdent":""})");
    engine->GetPrefs().Flush();
    Restart();
    auto& god = container->God();
    EXPECT_EQ(god.Name(), "Veteran");
    EXPECT_EQ(god.SkinResourceIdent(), "");
    EXPECT_EQ(god.TextSkinResourceIdent(), "Plain");
    EXPECT_EQ(god.BotDifficultCount(), (std::vector<int>{-1, 0, 0}));
    EXPECT_EQ(god.RegistrationTime(), 0u);
    // Whole-number division by ProgressStepsCount: 25 / 10 is 2, and 9 / 10 below is 0.
    EXPECT_EQ(god.Progress(), 2);
    EXPECT_EQ(god.GetResourceAmount("Coins"), 0) << "its chests were opened already";
    god.SetAttemptsCount(9);
    EXPECT_EQ(god.Progress(), 0);
}

}  // namespace
}  // namespace hexfall::test
