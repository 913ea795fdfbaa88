#pragma once

#include <string>

namespace vinto::game::Data {

/// One recorded place of a match: 0 is the winner; `Name` is the character's name when its place
/// was recorded; `IsGod` marks the player's own entry.
struct PlaceData {
    int Place = 0;
    bool IsGod = false;
    std::string Name;
};

}  // namespace vinto::game::Data
