/*
 * Sets the replay build name from HEXFALL_BUILD_ID at compile time.
 */
#include "game/match/replay_file.hpp"

namespace vinto::game::match {

const char* const kReplayBuild = HEXFALL_BUILD_ID;

}  // namespace vinto::game::match
