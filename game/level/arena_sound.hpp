#pragma once

#include <string_view>

namespace vinto::game::Level {

/// Plays a named interface sound through the registry's sound player; nothing when there is no
/// registry or no sound player (arenas run without the game around them).
void PlayArenaSound(std::string_view name);

}  // namespace vinto::game::Level
