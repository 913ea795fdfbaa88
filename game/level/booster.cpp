#include "game/level/booster.hpp"

#include "engine/core/object.hpp"
#include "engine/physics/collider.hpp"
#include "game/level/character.hpp"

namespace vinto::game::Level {

void Booster::PickUp() {
    GetGameObject().SetActive(false);
}

void Booster::OnTriggerEnter(engine::physics::Collider& other) {
    // Two characters may enter in the same step; the booster goes to the first reported.
    if (!GetGameObject().ActiveInHierarchy())
        return;
    auto* character = other.GetGameObject().GetComponent<Character>();
    if (!character)
        return;
    const std::string& tag = GetGameObject().tag;
    if (tag == PUNCH_BOOSTER_TAG) {
        character->SetPunchBoost(true);
    } else if (tag == JUMP_BOOSTER_TAG) {
        character->SetJumpBoost(true);
    } else {
        return;
    }
    PickUp();
}

}  // namespace vinto::game::Level
