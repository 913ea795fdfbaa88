/*
 * Draws a bot's name from the fake users with the engine's own random generator.
 */
#include <string>

#include "app/bots_arena.hpp"
#include "core/utils/fake/fake_user_data.hpp"
#include "engine/core/engine.hpp"

namespace hexfall {

std::string RandomBotName(engine::Engine& engine) {
    return vinto::core::Utils::Fake::FakeUserData::GetRandom(engine.GetRandom()).Name;
}

}  // namespace hexfall
