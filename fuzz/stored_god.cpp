// The "god" text: the player's record.
#include "fuzz/stored_text.hpp"
#include "game/economy/game_user_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hexfall::fuzz::CheckStoredText<vinto::game::GameUserData>(data, size);
    return 0;
}
