#include <gtest/gtest.h>

#include <map>

#include "game/economy/shop_data.hpp"

namespace {

using vinto::core::Data::Static::ResourceStaticData;
using vinto::core::Data::Static::Chest::ChestStaticData;
using vinto::game::Data::ShopData;
using vinto::game::Data::SkinType;

class Shop : public ::testing::Test {
  protected:
    void SetUp() override {
        unlock.Price = {
            {vinto::core::Data::Static::Chest::ChestPartItemType::Resource, "Gold", 500},
            {vinto::core::Data::Static::Chest::ChestPartItemType::Resource, "Gem", 1}};
        shop.PlayerSkins = {&red, &blue, &green};
        shop.PlayerTextSkins = {&neon};
        shop.PlayerSkinUnlockRandomChest = &unlock;
    }

    ResourceStaticData red{"Red", "Skin"}, blue{"Blue", "Skin"}, green{"Green", "Skin"};
    ResourceStaticData neon{"Neon", "TextSkin"};
    ChestStaticData unlock{"UnlockRandomSkin", "SkinUnlock"};
    ShopData shop;
};

// Each kind is served from its own records: its list holds only resources of that kind and its
// price is that of its own unlock chest (the two chests cost differently here, so a mix-up of
// kinds shows). A value that is no kind has neither.
TEST_F(Shop, EachKindListsItsOwnSkinsAndIsPricedByItsOwnChest) {
    ChestStaticData textUnlock{"UnlockRandomTextSkin", "SkinUnlock"};
    textUnlock.Price = {
        {vinto::core::Data::Static::Chest::ChestPartItemType::Resource, "Gold", 300}};
    shop.PlayerTextSkinUnlockRandomChest = &textUnlock;
    struct Kind {
        SkinType kind;
        const char* type;
        int price;
    };
    for (const Kind& k :
         {Kind{SkinType::Skin, "Skin", 500}, Kind{SkinType::TextSkin, "TextSkin", 300}}) {
        const auto* skins = shop.GetSkins(k.kind);
        ASSERT_NE(skins, nullptr) << k.type;
        EXPECT_FALSE(skins->empty()) << k.type;
        for (const auto* skin : *skins)
            EXPECT_EQ(skin->Type, k.type) << skin->Ident;
        EXPECT_EQ(shop.GetPrice(k.kind), k.price) << k.type;
    }
    for (int notAKind : {-1, 2}) {
        EXPECT_EQ(shop.GetSkins(static_cast<SkinType>(notAKind)), nullptr) << notAKind;
        EXPECT_EQ(shop.GetPriceChest(static_cast<SkinType>(notAKind)), nullptr) << notAKind;
        EXPECT_EQ(shop.GetPrice(static_cast<SkinType>(notAKind)), -1) << notAKind;
    }
}

TEST_F(Shop, PriceIsTheFirstPriceEntryOrMinusOneWithoutAChest) {
    EXPECT_EQ(shop.GetPrice(SkinType::Skin), 500);
    EXPECT_EQ(shop.GetPrice(SkinType::TextSkin), -1);  // no chest for text skins here
    // An unlock chest with nothing to pay is a data error, reported as out of range.
    unlock.Price.clear();
    EXPECT_THROW((void)shop.GetPrice(SkinType::Skin), std::out_of_range);
}

TEST_F(Shop, RandomSkinDrawsEveryListedSkinAndNothingElse) {
    engine::Random random(42);
    std::map<const ResourceStaticData*, int> draws;
    for (int i = 0; i < 3000; ++i)
        ++draws[shop.GetRandomSkin(random)];
    ASSERT_EQ(draws.size(), 3u);
    for (const auto* skin : shop.PlayerSkins) {
        EXPECT_GT(draws[skin], 850) << skin->Ident;  // about 1000 each
        EXPECT_LT(draws[skin], 1150) << skin->Ident;
    }
    shop.PlayerSkins.clear();
    EXPECT_THROW((void)shop.GetRandomSkin(random), std::out_of_range);
}

}  // namespace
