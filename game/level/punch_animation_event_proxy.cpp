/*
 * Forwards a punch to the Character looked up at each call; without one nothing happens.
 */
#include "game/level/punch_animation_event_proxy.hpp"

#include "engine/core/object.hpp"
#include "game/level/character.hpp"

namespace vinto::game::Level {

void PunchAnimationEventProxy::Punch() {
    if (auto* character = GetGameObject().GetComponentInParent<Character>())
        character->Punch();
}

}  // namespace vinto::game::Level
