/*
 * Picks the bot count for an attempt: with {5, 10, 20}, attempt 1 gives 10, while -1 and 7 give
 * 20.
 */
#include "game/economy/game_params_static_data.hpp"

namespace vinto::game {

int GameParamsStaticData::MaxBotsCount() const {
    return BotsCount.back();
}

int GameParamsStaticData::GetBostCountByAttempt(int attempt) const {
    if (attempt >= 0 && static_cast<std::size_t>(attempt) < BotsCount.size())
        return BotsCount[static_cast<std::size_t>(attempt)];
    return MaxBotsCount();
}

}  // namespace vinto::game
