#pragma once

#include <cstddef>
#include <optional>

namespace vinto::game::net {

/// When a waiting room's next match begins. A room with a host is the host's party: it starts
/// when the host presses Play and never behind their back, however long people have waited. A
/// dedicated room has nobody to press anything, so it starts once `players` people are in
/// (0: no such count) or `startAfter` seconds after the first of them came.
struct MatchStartRule {
    bool hosted = false;
    int players = 0;
    double startAfter = 20.0;
};

/// Whether the match starts now, with `people` in the room, `hostAsked` when the host pressed
/// Play, and `waited` seconds since the first person came (none while nobody is in).
[[nodiscard]] bool MatchStartsNow(const MatchStartRule& rule, std::size_t people, bool hostAsked,
                                  std::optional<double> waited);

}  // namespace vinto::game::net
