/*
 * Checks how the container of match results numbers places down to 0 and when it tells its
 * listeners about a change.
 */
#include <gtest/gtest.h>

#include "game/match/temp_data_container.hpp"

namespace hexfall::test {
namespace {

using vinto::game::TempDataContainer;
using vinto::game::Data::PlaceData;

TEST(TempData, PlacesAreGivenFromTheBackInTheOrderTheyAreRecorded) {
    TempDataContainer temp;
    temp.PlacesCount = 21;
    int changes = 0;
    temp.OnPlacesChanged.Subscribe([&] { ++changes; });
    // The 99 must be overwritten: with 21 places and none recorded, the first gets 21 - 0 - 1 =
    // 20.
    temp.AddPlace({99, false, "first out"});
    for (int i = 0; i < 19; ++i)
        temp.AddPlace({0, false, "bot"});
    temp.AddPlace({0, true, "Player"});
    ASSERT_EQ(temp.Places.size(), 21u);
    EXPECT_EQ(temp.Places.front().Place, 20)
        << "the place given is the container's, not the caller's";
    EXPECT_EQ(temp.Places.front().Name, "first out");
    EXPECT_EQ(temp.Places.back().Place, 0);
    EXPECT_TRUE(temp.Places.back().IsGod);
    EXPECT_EQ(changes, 21);
}

TEST(TempData, ExtraRewardedRaisesOnlyOnARealChange) {
    TempDataContainer temp;
    int changes = 0;
    temp.OnExtraRewardedChanged.Subscribe([&] { ++changes; });
    // The flag starts as false, so this is no change, and neither is the repeated true below; one
    // event remains.
    temp.SetExtraRewarded(false);
    temp.SetExtraRewarded(true);
    temp.SetExtraRewarded(true);
    EXPECT_TRUE(temp.ExtraRewarded());
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace hexfall::test
