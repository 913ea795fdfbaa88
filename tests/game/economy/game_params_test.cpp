/*
 * Checks that the bot count is looked up by attempt number and that attempts past the end use the
 * last entry: {8, 10, 12} gives 10 for attempt 1 and 12 for attempt 500.
 */
#include <gtest/gtest.h>

#include "game/economy/game_params_static_data.hpp"

namespace {

using vinto::game::GameParamsStaticData;

TEST(GameParams, BotsCountFollowsAttemptsThenStaysAtTheLastEntry) {
    GameParamsStaticData params;
    params.BotsCount = {8, 10, 12};
    EXPECT_EQ(params.MaxBotsCount(), 12);
    const std::pair<int, int> cases[] = {{0, 8}, {1, 10}, {2, 12}, {3, 12}, {500, 12}};
    for (auto [attempts, bots] : cases)
        EXPECT_EQ(params.GetBostCountByAttempt(attempts), bots) << attempts;

    const GameParamsStaticData defaults;
    EXPECT_EQ(defaults.MaxBotsCount(), 20);
    for (int attempts : {0, 1, 7, 99})
        EXPECT_EQ(defaults.GetBostCountByAttempt(attempts), 20);
}

}  // namespace
