/*
 * Checks which skins the manager offers, which count as locked, what a random unlock costs and
 * reports, and which skin ends up worn. The catalogue behind it has the skins A to D and the text
 * skins T1 and T2, at 100 and 50 Gold a draw. Each test first calls Boot, then sets the schedule,
 * the attempts and the owned items, and only then asks the manager. The schedule is written into
 * the catalogue and the rest into the player's state, so the manager sees both without being told.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/economy/economy_services_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::SkinFilterByAttemptsCount;
using vinto::game::Data::SkinType;

class SkinManagerTest : public EconomyServicesTest {
  protected:
    // Keeps the order in which the manager lists the skins, and the comparisons below depend on
    // that order too.
    std::vector<std::string> Available(SkinType type) {
        std::vector<std::string> idents;
        for (const auto* skin : skins->GetAvailableSkins(type))
            idents.push_back(skin->Ident);
        return idents;
    }
    // Replaces the whole schedule instead of adding to it. A name that belongs to no skin still
    // makes an entry, which one of the cases uses.
    void Schedule(std::vector<std::pair<const char*, int>> entries) {
        auto& schedule = catalogue->GameParams.CurrentSkinsFilterByAttemptsCount;
        schedule.clear();
        for (const auto& [ident, attempts] : entries)
            schedule.push_back({catalogue->GetResourceByIdent(ident), attempts});
    }
    // Adds the item straight to the player's state, so nothing is paid and the manager takes no
    // part.
    void Own(const char* ident) { God().AddItemAmount(Resource(ident), 1); }
};

TEST_F(SkinManagerTest, TheScheduleHoldsSkinsBackUntilEnoughAttempts) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> schedule;
        int attempts;
        std::vector<const char*> owned;
        std::vector<std::string> available;
    };
    // A threshold is inclusive: 5 holds C back at 4 attempts and shows it at 5. When a skin has
    // several records, the last in the list decides, not the largest: at 5 attempts (3, 8) hides
    // D, while (8, 3) shows it.
    const std::vector<Case> cases{
        {"threshold 5 at 4 attempts", {{"C", 5}}, 4, {}, {"A", "B", "D"}},
        {"threshold 5 at 5 attempts", {{"C", 5}}, 5, {}, {"A", "B", "C", "D"}},
        {"owned stays whatever the threshold", {{"C", 100}}, 5, {"C"}, {"A", "B", "C", "D"}},
        {"the later of two records decides (3, 8) at 5",
         {{"D", 3}, {"D", 8}},
         5,
         {},
         {"A", "B", "C"}},
        {"the later of two records decides (3, 8) at 8",
         {{"D", 3}, {"D", 8}},
         8,
         {},
         {"A", "B", "C", "D"}},
        {"the later of two records decides (8, 3) at 5",
         {{"D", 8}, {"D", 3}},
         5,
         {},
         {"A", "B", "C", "D"}},
        {"an empty schedule holds nothing back", {}, 0, {}, {"A", "B", "C", "D"}},
        {"an entry without a skin matches nothing", {{"nothing", 50}}, 0, {}, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case boots anew and drops its engine at the end, so owned skins and attempts do not
        // leak into the next case.
        Boot();
        Schedule(c.schedule);
        God().SetAttemptsCount(c.attempts);
        for (const char* ident : c.owned)
            Own(ident);
        EXPECT_EQ(Available(SkinType::Skin), c.available);
        engine.reset();
    }
}

TEST_F(SkinManagerTest, LockedMeansAvailableButNotOwned) {
    Boot();
    Schedule({{"C", 5}});
    EXPECT_TRUE(skins->HasLockedSkins(SkinType::Skin));
    for (const char* ident : {"A", "B", "D"})
        Own(ident);
    EXPECT_FALSE(skins->HasLockedSkins(SkinType::Skin)) << "C is held back, the rest owned";
    EXPECT_TRUE(skins->HasLockedSkins(SkinType::TextSkin));
    EXPECT_TRUE(skins->HasLockedAnything());
    Own("T1");
    Own("T2");
    EXPECT_FALSE(skins->HasLockedAnything());

    God().SetResourceAmount("Gold", 1000);
    // CanUnlockRandomSkin is true here although A, B and D are owned and C is held back. Callers
    // must therefore still expect a null skin from the draw itself.
    ASSERT_TRUE(skins->CanUnlockRandomSkin(SkinType::Skin));
    EXPECT_EQ(skins->UnlockRandomSkin(SkinType::Skin), nullptr) << "everything shown is owned";
    EXPECT_EQ(Gold(), 1000) << "and nothing was taken";
    EXPECT_TRUE(Reported("skin_unlock").empty());
}

TEST_F(SkinManagerTest, ARandomUnlockPaysGrantsWearsAndReportsOnce) {
    Boot();
    Schedule({{"C", 5}});
    Own("A");
    // Enough for two draws and no more: 250 - 100 - 100 leaves 50.
    God().SetResourceAmount("Gold", 250);
    std::set<std::string> unlocked;
    // With A owned and C held back, only B and D can be drawn, so two draws must yield both
    // whatever the random order.
    for (int i = 0; i < 2; ++i) {
        const auto* skin = skins->UnlockRandomSkin(SkinType::Skin);
        ASSERT_NE(skin, nullptr);
        EXPECT_TRUE(skin->Ident == "B" || skin->Ident == "D") << "only available, unowned skins";
        EXPECT_TRUE(God().HasItem(*skin, 1));
        EXPECT_EQ(God().SkinResourceIdent(), skin->Ident) << "worn at once";
        EXPECT_TRUE(skins->IsActiveSkin(*skin));
        unlocked.insert(skin->Ident);
    }
    EXPECT_EQ(unlocked, (std::set<std::string>{"B", "D"}));
    EXPECT_EQ(Gold(), 50);
    EXPECT_FALSE(skins->CanUnlockRandomSkin(SkinType::Skin));
    EXPECT_EQ(skins->UnlockRandomSkin(SkinType::Skin), nullptr) << "50 Gold cannot pay 100";
    EXPECT_EQ(Gold(), 50);

    const auto reports = Reported("skin_unlock");
    // Two successes and one refused attempt: the refusal must not add a report.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].params.at("skin_type"),
              engine::services::AnalyticsValue(std::string("Skin")));
    EXPECT_EQ(reports[0].params.at("unlock_type"),
              engine::services::AnalyticsValue(std::string("Gold")));

    // The 50 Gold left over exactly match the price, so a balance equal to the price is enough.
    ASSERT_TRUE(skins->CanUnlockAnything()) << "a text skin costs only 50";
    const auto* text = skins->UnlockRandomSkin(SkinType::TextSkin);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(God().TextSkinResourceIdent(), text->Ident);
    EXPECT_EQ(Reported("skin_unlock").back().params.at("skin_type"),
              engine::services::AnalyticsValue(std::string("TextSkin")));
    EXPECT_FALSE(skins->CanUnlockAnything());
}

TEST_F(SkinManagerTest, SelectingPicksTheKindAndIgnoresHeldBackSkins) {
    Boot();
    Schedule({{"C", 5}});
    // Nothing in this test grants B; not being held back is enough to be selected.
    skins->ActivateSkin(Resource("B"));
    EXPECT_EQ(God().SkinResourceIdent(), "B");
    // The kind follows from the resource passed in, so selecting T2 changes the text skin and
    // leaves B in place.
    skins->ActivateSkin(Resource("T2"));
    EXPECT_EQ(God().TextSkinResourceIdent(), "T2");
    EXPECT_EQ(God().SkinResourceIdent(), "B");
    skins->ActivateSkin(Resource("C"));
    EXPECT_EQ(God().SkinResourceIdent(), "B") << "C is held back and not owned";
    // A resource from neither list is ignored without an error.
    skins->ActivateSkin(Resource("Gold"));
    EXPECT_EQ(God().SkinResourceIdent(), "B") << "not a skin on sale";
    EXPECT_TRUE(skins->IsActiveSkin(Resource("B")));
    EXPECT_TRUE(skins->IsActiveSkin(Resource("T2")));
    EXPECT_FALSE(skins->IsActiveSkin(Resource("A")));
}

}  // namespace
}  // namespace hexfall::test
