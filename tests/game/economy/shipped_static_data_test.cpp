// The shipped catalogue against what the game relies on but the loader cannot know: enough
// tiles and rewards for the largest match, playable levels, and the chests the windows read.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <unordered_set>

#include "game/economy/game_static_data_container.hpp"
#include "game/hex/hex.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using vinto::core::Data::Static::ResourceStaticData;
using vinto::core::Data::Static::Chest::ChestPartItemType;
using vinto::core::Data::Static::Chest::ChestStaticData;
using vinto::game::GameStaticDataContainer;
using vinto::game::Data::FloorFormConfig;
using vinto::game::HexUtils::Hex;

// The assets and the catalogue are loaded once for the whole suite and shared through static
// pointers, so a test may only read them: a change made in one test would show up in the next.
class ShippedStaticData : public ::testing::Test {
  protected:
    // LogCapture lives until the end of this function and so covers the whole load. The result of
    // the load is released into a raw pointer, which makes TearDownTestSuite its owner.
    static void SetUpTestSuite() {
        hexfall::test::LogCapture quiet;
        assets = new engine::Resources(hexfall::test::AssetDir());
        catalogue =
            GameStaticDataContainer::LoadResource<GameStaticDataContainer>(*assets, "StaticData")
                .release();
    }
    // Deletes in the reverse order of creation, so the resources still exist while the catalogue
    // is destroyed.
    static void TearDownTestSuite() {
        delete catalogue;
        delete assets;
    }

    // The set drops repeats, so comparing its size with Positions.size() reveals a tile listed
    // twice: (1,0), (1,0), (0,1) give 2 tiles against 3 positions.
    static std::unordered_set<Hex> Tiles(const FloorFormConfig& form) {
        std::unordered_set<Hex> tiles;
        for (auto p : form.Positions)
            tiles.insert(Hex(p.x, p.y));
        return tiles;
    }

    // Flood fill from an arbitrary first tile. The set must not be empty, because its first
    // element is read straight away.
    static bool Connected(const std::unordered_set<Hex>& tiles) {
        std::unordered_set<Hex> seen{*tiles.begin()};
        std::vector<Hex> frontier{*tiles.begin()};
        while (!frontier.empty()) {
            const Hex hex = frontier.back();
            frontier.pop_back();
            // insert().second is true only the first time a tile is met, so no tile enters the
            // frontier twice and the loop ends.
            for (Hex n : hex.Neighbours())
                if (tiles.contains(n) && seen.insert(n).second)
                    frontier.push_back(n);
        }
        // Only members of the set are ever marked as seen, so equal sizes mean that all were
        // reached. Two islands of 3 and 4 tiles would give 3 or 4 against 7.
        return seen.size() == tiles.size();
    }

    // All the bots and one more: a limit of 20 bots makes a match of 21.
    static int LargestMatch() { return catalogue->GameParams.MaxBotsCount() + 1; }

    static inline engine::Resources* assets = nullptr;
    static inline GameStaticDataContainer* catalogue = nullptr;
};

TEST_F(ShippedStaticData, EveryPlayerCountHasAStartPlatformWithATileEach) {
    // Asserted rather than expected, since the loops below rely on there being a platform for each
    // match size.
    ASSERT_GE(static_cast<int>(catalogue->StartFloorFormConfigs.size()), LargestMatch());
    for (std::size_t k = 0; k < catalogue->StartFloorFormConfigs.size(); ++k) {
        const auto tiles = Tiles(*catalogue->StartFloorFormConfigs[k]);
        // Entry k serves k + 1 players, so entry 0 needs at least one tile and entry 20 at least
        // 21.
        EXPECT_GE(tiles.size(), k + 1) << catalogue->StartFloorFormConfigs[k]->Ident;
        EXPECT_EQ(tiles.size(), catalogue->StartFloorFormConfigs[k]->Positions.size());
    }
    // Asks GetLevelConfig instead of reading the list, so what is measured is the first floor
    // handed out for that pair of level and player count.
    for (int players = 1; players <= LargestMatch(); ++players)
        for (int level = 0; level < static_cast<int>(catalogue->LevelConfigs.size()); ++level)
            EXPECT_GE(static_cast<int>(
                          Tiles(*catalogue->GetLevelConfig(level, players).FormConfigs[0]).size()),
                      players);
}

TEST_F(ShippedStaticData, LevelsArePlayableStacksOfWholeFloors) {
    ASSERT_GE(catalogue->LevelConfigs.size(), 6u);
    // Holds the colour pointers of each level in their order. Two levels count as equal only if
    // they use the same records in the same sequence, and the set then ends up smaller than the
    // level list.
    std::set<std::vector<const void*>> colourSets;
    for (const auto& level : catalogue->LevelConfigs) {
        SCOPED_TRACE(level->Ident);
        EXPECT_GE(level->FormConfigs.size(), 5u);
        EXPECT_LE(level->FormConfigs.size(), 8u);
        EXPECT_GE(level->ColorConfigs.size(), level->FormConfigs.size());
        std::size_t total = 0;
        for (std::size_t i = 0; i < level->FormConfigs.size(); ++i) {
            const auto tiles = Tiles(*level->FormConfigs[i]);
            EXPECT_EQ(tiles.size(), level->FormConfigs[i]->Positions.size())
                << "repeated tiles on floor " << i;
            EXPECT_TRUE(Connected(tiles)) << "floor " << i << " is in pieces";
            // Floor 0 is exempt from the 140 to 260 range but still counts towards the total.
            if (i > 0) {
                EXPECT_GE(tiles.size(), 140u) << "floor " << i;
                EXPECT_LE(tiles.size(), 260u) << "floor " << i;
            }
            total += tiles.size();
        }
        // Tighter than the floor limits alone: seven floors of 260 tiles already make 1820.
        EXPECT_LE(total, 1800u);
        colourSets.insert({level->ColorConfigs.begin(), level->ColorConfigs.end()});
    }
    EXPECT_EQ(colourSets.size(), catalogue->LevelConfigs.size())
        << "two levels share their colours";
    EXPECT_GE(catalogue->AreaConfigs.size(), 3u);
}

TEST_F(ShippedStaticData, LevelsCarryANameForPlayersThatIsNotTheirIdentifier) {
    for (const auto& level : catalogue->LevelConfigs) {
        SCOPED_TRACE(level->Ident);
        EXPECT_FALSE(level->DisplayName.empty());
        // An underscore is taken as the sign that an identifier was put where the player-facing
        // name belongs.
        EXPECT_EQ(level->DisplayName.find('_'), std::string::npos);
    }
    EXPECT_EQ(catalogue->LevelConfigs.front()->DisplayName, "Meadow");
    // The config handed out for a player count must keep the name of the level it comes from.
    EXPECT_EQ(catalogue->GetLevelConfig(0, 21).DisplayName, "Meadow");
}

TEST_F(ShippedStaticData, EveryPlaceOfTheLargestMatchHasACoinReward) {
    const auto& rewards = catalogue->GameParams.RatingRewards;
    ASSERT_GE(static_cast<int>(rewards.size()), LargestMatch());
    for (const ChestStaticData* reward : rewards) {
        // Stops the test before the first item is read below if a reward grants nothing.
        ASSERT_FALSE(reward->ConstantReward().empty()) << reward->Ident;
        // The rating list shows the first item's MinAmount.
        EXPECT_EQ(reward->Items.front().Type, ChestPartItemType::Resource) << reward->Ident;
        EXPECT_TRUE(reward->Price.empty()) << reward->Ident;
    }
    // Starts at 1 because each place is compared with the one before it. Equal amounts pass, so
    // 100, 50, 50 is fine while 50, 60 fails.
    for (std::size_t place = 1; place < rewards.size(); ++place)
        EXPECT_LE(rewards[place]->Items.front().MinAmount,
                  rewards[place - 1]->Items.front().MinAmount);
}

TEST_F(ShippedStaticData, ShopOfferAndAdsChestsAreWhatTheirWindowsRead) {
    const auto& params = catalogue->GameParams;
    const auto& shop = catalogue->ShopData;
    EXPECT_GE(shop.PlayerSkins.size(), 8u);
    EXPECT_GE(shop.PlayerTextSkins.size(), 4u);
    // Compares the records themselves, not their Ident: the first skin on the list has to be the
    // very one the game parameters name as the base.
    EXPECT_EQ(shop.PlayerSkins.front(), params.BaseSkin);
    EXPECT_EQ(shop.PlayerTextSkins.front(), params.BaseTextSkin);
    // GetPrice answers -1 without an unlock chest, so a positive price also proves that the chest
    // is set.
    EXPECT_GT(shop.GetPrice(vinto::game::Data::SkinType::Skin), 0);
    EXPECT_GT(shop.GetPrice(vinto::game::Data::SkinType::TextSkin), 0);
    // The loader takes any resource in either list; dressing a character needs the right kind.
    for (const auto* skin : shop.PlayerSkins)
        EXPECT_EQ(skin->Type, "Skin") << skin->Ident;
    for (const auto* skin : shop.PlayerTextSkins)
        EXPECT_EQ(skin->Type, "TextSkin") << skin->Ident;
    ASSERT_FALSE(shop.FreeMoneyChest->Items.empty());
    EXPECT_TRUE(shop.FreeMoneyChest->Items.front().IsConstantReward());

    // The offer window shows the second constant reward as its money.
    ASSERT_GE(params.OfferChest->ConstantReward().size(), 2u);
    EXPECT_EQ(params.OfferChest->ConstantReward()[1]->Ident, "Coins");
    // at() throws on an empty price list, so a chest without a price fails the test instead of
    // reading past the end.
    EXPECT_EQ(params.OfferChest->Price.at(0).Type, ChestPartItemType::Social);

    const auto& ads = catalogue->AdsParams;
    EXPECT_EQ(ads.AdsDisablerChest->Price.at(0).Type, ChestPartItemType::Social);
    EXPECT_EQ(ads.AdsDisablerChest->Items.at(0).Ident, ads.AdsDisablerResource->Ident);
}

TEST_F(ShippedStaticData, FirstStartGiftsGiveTheBaseSkinsAndSomeCoins) {
    // Collects the names over all the chests, so it does not matter which chest grants which item.
    std::set<std::string> granted;
    for (const ChestStaticData* chest : catalogue->BaseParams.UserFirstInitChests) {
        EXPECT_TRUE(chest->Price.empty()) << chest->Ident;
        for (const auto* item : chest->ConstantReward())
            granted.insert(item->Ident);
    }
    EXPECT_TRUE(granted.contains(catalogue->GameParams.BaseSkin->Ident));
    EXPECT_TRUE(granted.contains(catalogue->GameParams.BaseTextSkin->Ident));
    EXPECT_TRUE(granted.contains("Coins"));
    EXPECT_FALSE(catalogue->BaseParams.AndroidUserFirstInitChests.empty());
}

}  // namespace
