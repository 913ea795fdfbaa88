#include "game/net/match_start.hpp"

namespace vinto::game::net {

bool MatchStartsNow(const MatchStartRule& rule, std::size_t people, bool hostAsked,
                    std::optional<double> waited) {
    if (people == 0)
        return false;
    if (rule.hosted)
        return hostAsked;
    if (rule.players > 0 && people >= static_cast<std::size_t>(rule.players))
        return true;
    return waited && *waited >= rule.startAfter;
}

}  // namespace vinto::game::net
