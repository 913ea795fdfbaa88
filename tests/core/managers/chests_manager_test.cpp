/*
 * Opens chests from small catalogues built in code and checks prices, weighted draws, nesting,
 * cooldowns and what gets recorded. Each test passes its chests to Start(), which boots a game
 * around them and begins counting update events. AddChestToUser charges, grants and records, while
 * ExpandChest only draws, which lets a test sample thousands of results without moving the opening
 * counter. Outcomes are read from the returned items, the player's inventory and the counters kept
 * in the container. A refused price gives no value at all, whereas an opening that yields nothing
 * gives an empty list.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/managers/chests_manager.hpp"
#include "tests/support/persistence_registry.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Data::Dynamic::DynamicDataContainer;
using vinto::core::Data::Dynamic::User::UserData;
using vinto::core::Data::Dynamic::User::UserItemData;
using vinto::core::Data::Static::StaticDataContainer;
using vinto::core::Data::Static::Chest::ChestStaticData;

class ChestsTest : public PersistenceRegistry<StaticDataContainer, DynamicDataContainer> {
  protected:
    // Builds the catalogue with `fill` and starts a game whose store is in memory.
    void Start(std::function<void(StaticDataContainer&)> fill) {
        // Has to be assigned before Boot(), which builds the catalogue with it. The four plain
        // resources go in ahead of `fill`, so the chests of a test can name X, Y, A and B without
        // declaring them.
        build = [fill](StaticDataContainer& c) {
            AddResource(c, "X");
            AddResource(c, "Y");
            AddResource(c, "A");
            AddResource(c, "B");
            fill(c);
        };
        Boot(false);
        // Subscribed after Boot(), so `updates` leaves out anything raised during start-up.
        chests->onUpdated.Subscribe([this] { ++updates; });
    }
    // The lookup result is dereferenced unchecked: pass only identifiers that the test has put
    // into the catalogue.
    const ChestStaticData& Chest(const char* ident) { return *catalogue->GetChestByIdent(ident); }
    UserData& God() { return container->God(); }
    auto& State() { return container->Chests; }

    /// Opens `chest` `times` times and counts the granted identifiers.
    std::map<std::string, int> OpenCounting(const char* chest, int times) {
        // Counts list entries, not amounts: one entry of 5 X adds 1. The result is unwrapped
        // without a test, so this suits chests whose price cannot be refused.
        std::map<std::string, int> drawn;
        for (int i = 0; i < times; ++i) {
            const auto granted = chests->AddChestToUser(Chest(chest), God());
            for (const auto& item : granted.value())
                ++drawn[item.Ident];
        }
        return drawn;
    }

    int updates = 0;
};

UserItemData Res(const char* ident, int amount) {
    return {ItemType::Resource, ident, amount};
}

TEST_F(ChestsTest, AFreeChestWithAConstantRewardGrantsItAndRecordsTheOpening) {
    Start([](StaticDataContainer& c) {
        // A reward without a weight text is constant and comes with every opening. Equal bounds of
        // 5 and 5 give exactly 5.
        AddChest(c, "Gift", {Reward(ItemType::Resource, "X", 5, 5)});
    });
    EXPECT_FALSE(chests->GetChestWasOpen(Chest("Gift")));
    const auto granted = chests->AddChestToUser(Chest("Gift"), God());
    ASSERT_TRUE(granted);
    EXPECT_EQ(*granted, (std::vector{Res("X", 5)}));
    EXPECT_EQ(God().GetResourceAmount("X"), 5);
    EXPECT_EQ(State().GetChestCounts(Chest("Gift")), 1);
    EXPECT_EQ(State().GetChestTries(Chest("Gift")), 1);
    EXPECT_EQ(State().GetChestLastUpdateTime(Chest("Gift")), kStartSeconds);
    EXPECT_TRUE(chests->GetChestWasOpen(Chest("Gift")));
    EXPECT_EQ(updates, 1);
}

TEST_F(ChestsTest, ThePriceIsCheckedThenCharged) {
    Start([](StaticDataContainer& c) {
        AddChest(c, "Shop", {Reward(ItemType::Resource, "Y", 1, 1)}, {Res("X", 100)});
    });
    God().AddItemAmount(ItemType::Resource, "X", 99);
    EXPECT_FALSE(chests->CanOpenChest(Chest("Shop"), God()));
    // The answer is the shortfall and not the price: 100 needed, 99 owned, so 1 X is missing.
    EXPECT_EQ(chests->NeedToOpenChest(Chest("Shop"), God()), (std::vector{Res("X", 1)}));
    EXPECT_FALSE(chests->AddChestToUser(Chest("Shop"), God()));
    EXPECT_EQ(God().GetResourceAmount("X"), 99);
    EXPECT_EQ(God().GetResourceAmount("Y"), 0);
    // The whole record list is checked, because a refusal must not even leave an entry with zero
    // counts.
    EXPECT_TRUE(State().Chests().empty());
    EXPECT_EQ(updates, 0);

    // 99 + 51 = 150, and the price of 100 leaves the 50 expected below.
    God().AddItemAmount(ItemType::Resource, "X", 51);
    ASSERT_TRUE(chests->AddChestToUser(Chest("Shop"), God()));
    EXPECT_EQ(God().GetResourceAmount("X"), 50);
    EXPECT_EQ(God().GetResourceAmount("Y"), 1);
    EXPECT_EQ(updates, 1);
}

TEST_F(ChestsTest, AmountsAreDrawnBelowTheUpperBound) {
    Start([](StaticDataContainer& c) {
        AddChest(c, "Range", {Reward(ItemType::Resource, "X", 1, 3)});
    });
    // The upper bound is excluded, so 1 to 3 yields only 1 and 2, each about 150 times in 300
    // draws; the limit of 100 leaves room for chance. The size is checked first because operator[]
    // would insert a missing key.
    std::map<int, int> amounts;
    for (int i = 0; i < 300; ++i)
        ++amounts[chests->ExpandChest(Chest("Range"), God()).at(0).Amount];
    EXPECT_EQ(amounts.size(), 2u);
    EXPECT_GT(amounts[1], 100);
    EXPECT_GT(amounts[2], 100);
}

TEST_F(ChestsTest, OneRandomRewardIsDrawnByWeightAndCounted) {
    Start([](StaticDataContainer& c) {
        AddChest(c, "Mix",
                 {Reward(ItemType::Resource, "Y", 1, 1), Reward(ItemType::Resource, "A", 1, 1, "1"),
                  Reward(ItemType::Resource, "B", 1, 1, "3"),
                  Reward(ItemType::Resource, "X", 1, 1, "-2")});
    });
    const auto drawn = OpenCounting("Mix", 2000);
    EXPECT_EQ(drawn.at("Y"), 2000) << "the constant reward comes with every opening";
    EXPECT_EQ(drawn.at("A") + drawn.at("B"), 2000) << "exactly one random reward per opening";
    EXPECT_FALSE(drawn.contains("X")) << "a negative weight never wins";
    // The negative weight adds nothing to the total, so B wins 3 of 1 + 3 = 4, or 0.75.
    EXPECT_NEAR(drawn.at("B") / 2000.0, 0.75, 0.05);
    // Part counters belong to single entries of the chest, in the order they were declared:
    // Items[0] is the constant Y, Items[1] is A and Items[2] is B.
    EXPECT_EQ(State().GetChestPartCounts(Chest("Mix"), Chest("Mix").Items[1]), drawn.at("A"));
    EXPECT_EQ(State().GetChestPartCounts(Chest("Mix"), Chest("Mix").Items[2]), drawn.at("B"));
}

TEST_F(ChestsTest, AFormulaOfExactlyOneIsCertainAgainstEveryOtherWeight) {
    // "0.5+0.5" and "2-1" are formulas that come to exactly 1, which makes them certain. By weight
    // alone X would take 1000 of 1003 draws, so a single X in 400 openings would almost surely
    // show if the rule broke.
    Start([](StaticDataContainer& c) {
        AddChest(c, "Sure",
                 {Reward(ItemType::Resource, "A", 1, 1, "1"),
                  Reward(ItemType::Resource, "B", 1, 1, "0.5+0.5"),
                  Reward(ItemType::Resource, "X", 1, 1, "1000"),
                  Reward(ItemType::Resource, "Y", 1, 1, "2-1")});
    });
    const auto drawn = OpenCounting("Sure", 400);
    EXPECT_FALSE(drawn.contains("A")) << "the plain text \"1\" is an ordinary weight";
    EXPECT_FALSE(drawn.contains("X"));
    EXPECT_EQ(drawn.at("B") + drawn.at("Y"), 400);
    // Two certain rewards split 400 openings into about 200 each; 140 is a wide margin for chance.
    EXPECT_GT(drawn.at("B"), 140) << "the certain ones share uniformly";
    EXPECT_GT(drawn.at("Y"), 140);
}

TEST_F(ChestsTest, TriesCountsTheOpeningsBeforeThisOne) {
    Start([](StaticDataContainer& c) {
        AddChest(c, "Grow",
                 {Reward(ItemType::Resource, "A", 1, 1, "1"),
                  Reward(ItemType::Resource, "B", 1, 1, "floor(TRIES/3)")});
    });
    std::string sequence;
    for (int opening = 0; opening < 6; ++opening)
        sequence += chests->AddChestToUser(Chest("Grow"), God())->at(0).Ident;
    // An exact string can be expected because none of the six openings is left to chance: at first
    // B has no weight, then its formula gives 1 and shuts out A, whose plain "1" stays an ordinary
    // weight.
    EXPECT_EQ(sequence, "AAABBB") << "weight 0 at openings 0-2, exactly 1 (certain) at 3-5";

    // From the sixth opening on B weighs 2 against A's 1: they compete.
    std::map<std::string, int> drawn;
    // TRIES stays at 6 during all 3000 samples, whatever the loop variable says, since nothing is
    // recorded. B therefore weighs floor(6/3) = 2 each time and wins 2 of 2 + 1.
    for (int opening = 6; opening <= 8; ++opening)
        for (int i = 0; i < 1000; ++i)
            ++drawn[chests->ExpandChest(Chest("Grow"), God()).at(0).Ident];
    EXPECT_NEAR(drawn["B"] / 3000.0, 2.0 / 3.0, 0.04);
    EXPECT_EQ(State().GetChestTries(Chest("Grow")), 6) << "expanding records no opening";
    for (int opening = 6; opening <= 8; ++opening)
        ASSERT_TRUE(chests->AddChestToUser(Chest("Grow"), God()));
    EXPECT_EQ(State().GetChestTries(Chest("Grow")), 9);
}

TEST_F(ChestsTest, GoodsCountsThisRewardsEarlierDraws) {
    // At the first opening GOODS is 0, so A's formula gives exactly 1 and A is certain. After that
    // draw it gives 1 - 1 = 0 and A is out, which leaves B to win every time despite its tiny
    // weight.
    Start([](StaticDataContainer& c) {
        AddChest(c, "Once",
                 {Reward(ItemType::Resource, "A", 1, 1, "1-GOODS"),
                  Reward(ItemType::Resource, "B", 1, 1, "0.001")});
    });
    EXPECT_EQ(chests->AddChestToUser(Chest("Once"), God())->at(0).Ident, "A");
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(chests->AddChestToUser(Chest("Once"), God())->at(0).Ident, "B");
}

TEST_F(ChestsTest, NestedChestsAreExpandedWithTheirOwnDrawsButNotRecorded) {
    Start([](StaticDataContainer& c) {
        // Inner has a price the player cannot pay and a period of an hour. Both must be ignored
        // when it is reached through Outer, or the grant below would fail.
        AddChest(c, "Inner",
                 {Reward(ItemType::Resource, "A", 1, 1, "1"),
                  Reward(ItemType::Resource, "B", 1, 1, "1")},
                 {Res("Y", 1000)}, 3600.0f);
        AddChest(c, "Outer",
                 {Reward(ItemType::Chest, "Inner", 2, 2), Reward(ItemType::Resource, "X", 4, 4)});
    });
    // An amount of 2 for a chest means two separate draws from Inner, so the list holds X and then
    // two items that may differ. X comes first although Outer declares it second.
    const auto granted = *chests->AddChestToUser(Chest("Outer"), God());
    ASSERT_EQ(granted.size(), 3u);
    EXPECT_EQ(granted[0], Res("X", 4)) << "nested results go to the end, chest items vanish";
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(granted[i].Type, ItemType::Resource);
        EXPECT_TRUE(granted[i].Ident == "A" || granted[i].Ident == "B");
    }
    EXPECT_EQ(God().GetItemAmount(ItemType::Chest, "Inner"), 0);
    EXPECT_EQ(God().GetResourceAmount("X"), 4);
    EXPECT_EQ(State().GetChestCounts(Chest("Inner")), 0) << "nested openings are not recorded";
    // The two nested draws do raise the counters of the drawn entries, which is what GOODS reads,
    // while the opening counter of Inner stays at 0. Which of A and B came up is random, so only
    // the sum is fixed.
    EXPECT_EQ(State().GetChestPartCounts(Chest("Inner"), Chest("Inner").Items[0]) +
                  State().GetChestPartCounts(Chest("Inner"), Chest("Inner").Items[1]),
              2);
    EXPECT_EQ(State().GetChestCounts(Chest("Outer")), 1);
}

TEST_F(ChestsTest, NothingToDrawShowsTheMaintenanceWarningAndChargesNothing) {
    Start([](StaticDataContainer& c) {
        AddChest(c, "Hollow", {});
        AddChest(c, "Deeper", {Reward(ItemType::Chest, "Hollow", 1, 1, "1")});
        // Broken leads to Deeper and Deeper to Hollow, which holds nothing, so a positive weight
        // of 5 does not help: an entry that ends in no item cannot be drawn. The price of 10 X can
        // be paid, so the refusal comes from the draw and not from the price.
        AddChest(c, "Broken", {Reward(ItemType::Chest, "Deeper", 1, 1, "5")}, {Res("X", 10)});
    });
    God().AddItemAmount(ItemType::Resource, "X", 10);
    EXPECT_FALSE(chests->CanOpenChestPart(Chest("Broken").Items[0], God()));
    const auto granted = chests->AddChestToUser(Chest("Broken"), God());
    ASSERT_TRUE(granted);
    EXPECT_TRUE(granted->empty());
    EXPECT_TRUE(logs.Contains("WarningWindow VintoCore.Chests.Maintenance"));
    EXPECT_EQ(God().GetResourceAmount("X"), 10);
    EXPECT_EQ(State().GetChestCounts(Chest("Broken")), 0);
    EXPECT_EQ(updates, 1) << "the price check passed, so the update is raised";

    // A chest with no entries at all is a normal, empty opening: charged and recorded.
    const auto empty = chests->AddChestToUser(Chest("Hollow"), God());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(State().GetChestCounts(Chest("Hollow")), 1);
}

TEST_F(ChestsTest, ChestsThatNeverEndAreRefusedWithAnError) {
    Start([](StaticDataContainer& c) {
        // Built in code: the catalogue file refuses constant self-references when it loads,
        // but a random one, or a constant one reached through it, gets past it.
        AddChest(
            c, "Loop",
            {Reward(ItemType::Resource, "X", 1, 1), Reward(ItemType::Chest, "Loop", 1, 1, "1")});
        AddChest(c, "Ghost", {Reward(ItemType::Chest, "Missing", 1, 1)});
        AddChest(c, "Ring1", {Reward(ItemType::Chest, "Ring2", 1, 1, "1")});
        AddChest(c, "Ring2", {Reward(ItemType::Chest, "Ring1", 1, 1, "1")});
    });
    // The entry passes because Loop also holds X, so something can be reached through it. Being
    // the only random entry, it is then drawn at every level until the depth limit stops the
    // expansion, and the X gathered on the way is dropped too.
    EXPECT_TRUE(chests->CanOpenChestPart(Chest("Loop").Items[1], God()));
    EXPECT_TRUE(chests->AddChestToUser(Chest("Loop"), God())->empty());
    EXPECT_TRUE(logs.Contains("nests chests more than 32 levels deep"));
    EXPECT_TRUE(chests->AddChestToUser(Chest("Ghost"), God())->empty());
    EXPECT_TRUE(logs.Contains("grants chest 'Missing', which the catalogue lacks"));
    // Unlike Loop, neither ring holds anything but the other one, so the check finds no item at
    // the end and has to stop by itself on the circle.
    EXPECT_FALSE(chests->CanOpenChestPart(Chest("Ring1").Items[0], God()))
        << "chests that only name each other lead to nothing";
    EXPECT_TRUE(God().Items().empty());
    EXPECT_TRUE(State().Chests().size() <= 1u) << "only Loop's draw counter may have risen";
    EXPECT_EQ(State().GetChestCounts(Chest("Loop")), 0);
}

TEST_F(ChestsTest, InventoryEntriesFindTheirCatalogueRecords) {
    Start([](StaticDataContainer& c) {
        AddResource(c, "Hat", "Skin");
        AddResource(c, "Cap", "Skin");
        AddChest(c, "Box", {});
    });
    God().AddItemAmount(ItemType::Resource, "Cap", 1);
    God().AddItemAmount(ItemType::Resource, "X", 9);
    God().AddItemAmount(*catalogue->GetResourceByIdent("Hat"), 1);
    // The inventory accepts an identifier without a catalogue record. Such an entry has no group
    // to match, so the "Skin" query below leaves it out, just as it does X.
    God().AddItemAmount(ItemType::Resource, "Unknown", 1);
    God().AddItemAmount(ItemType::Chest, "Box", 1);
    God().AddItemAmount(ItemType::Social, "Store", 1);
    EXPECT_EQ(God().GetItems(ItemType::Resource, "Skin"),
              (std::vector{Res("Cap", 1), Res("Hat", 1)}));
    EXPECT_EQ(God().GetItems(ItemType::Chest, "Test"),
              (std::vector<UserItemData>{{ItemType::Chest, "Box", 1}}));
    EXPECT_TRUE(God().GetItems(ItemType::Social, "").empty());
    EXPECT_TRUE(God().HasItem(*catalogue->GetResourceByIdent("Hat"), 1));
    EXPECT_FALSE(God().HasItem(*catalogue->GetResourceByIdent("Hat"), 2));
    // Pointers are compared: the entry leads to the catalogue's own record and not to an equal
    // copy.
    EXPECT_EQ(Res("Hat", 1).BaseStaticData(), catalogue->GetResourceByIdent("Hat"));
    EXPECT_EQ(UserItemData({ItemType::Chest, "Box", 1}).BaseStaticData(), &Chest("Box"));
    // The type picks the table to search. A chest named Box exists, yet a Social entry with the
    // same identifier finds no record.
    EXPECT_EQ(UserItemData({ItemType::Social, "Box", 1}).BaseStaticData(), nullptr);
}

TEST_F(ChestsTest, TheCooldownRunsFromTheLastOpening) {
    Start([](StaticDataContainer& c) {
        AddChest(c, "Daily", {Reward(ItemType::Resource, "X", 1, 1)}, {}, 60.0f);
        AddChest(c, "Free", {Reward(ItemType::Resource, "X", 1, 1)}, {}, 0.0f);
    });
    EXPECT_EQ(chests->GetChestRemainTime(Chest("Daily")), 0.0);
    EXPECT_TRUE(chests->CanOpenChest(Chest("Daily"), God()));
    ASSERT_TRUE(chests->AddChestToUser(Chest("Daily"), God()));
    ASSERT_TRUE(chests->AddChestToUser(Chest("Free"), God()));
    // The clock counts microseconds, so this is 10 s and leaves 60 - 10 = 50 s.
    engine->GetTime().utcNowMicros += 10'000'000;
    EXPECT_EQ(chests->GetChestRemainTime(Chest("Daily")), 50.0);
    EXPECT_FALSE(chests->CanOpenChest(Chest("Daily"), God()));
    EXPECT_TRUE(chests->CanOpenChest(Chest("Free"), God())) << "no period: the time is ignored";
    EXPECT_TRUE(chests->AddChestToUser(Chest("Daily"), God())) << "granting ignores the cooldown";
    // The second grant restarted the period at 10 s, so a step longer than the full 60 s is
    // needed, not just the 50 s that were left. The result stops at 0 and does not become 60 - 61
    // = -1.
    engine->GetTime().utcNowMicros += 61'000'000;
    EXPECT_EQ(chests->GetChestRemainTime(Chest("Daily")), 0.0);
    EXPECT_TRUE(chests->CanOpenChest(Chest("Daily"), God()));
}

}  // namespace
}  // namespace hexfall::test
