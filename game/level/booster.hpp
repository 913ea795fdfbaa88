#pragma once

#include "engine/core/component.hpp"
#include "engine/physics/trigger_listener.hpp"

namespace vinto::game::Level {

/// A pick-up on the floors, told apart by its object's tag: "PunchBooster" or "JumpBooster".
/// The first character whose collider enters the booster's trigger (layer BOOSTER) takes it:
/// the character's flag of that name is set and the booster's object is deactivated for the
/// rest of the match. A booster with neither tag stays where it is whatever touches it.
class Booster : public engine::Component, public engine::physics::ITriggerListener {
  public:
    static constexpr const char* PUNCH_BOOSTER_TAG = "PunchBooster";
    static constexpr const char* JUMP_BOOSTER_TAG = "JumpBooster";

    void PickUp();
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

}  // namespace vinto::game::Level
