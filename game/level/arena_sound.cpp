/*
 * Looks the sound manager up on each call and keeps no pointer, testing the registry before asking
 * it anything.
 */
#include "game/level/arena_sound.hpp"

#include "core/device/sound_manager.hpp"
#include "core/managers/game_manager.hpp"

namespace vinto::game::Level {

void PlayArenaSound(std::string_view name) {
    auto* registry = core::Managers::GameManager::instance();
    if (registry && registry->HasManager<core::Sound::SoundManager>())
        registry->GetManager<core::Sound::SoundManager>()->PlaySoundUI(name);
}

}  // namespace vinto::game::Level
