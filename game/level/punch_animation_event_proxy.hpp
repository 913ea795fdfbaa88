#pragma once

#include "engine/core/component.hpp"

namespace vinto::game::Level {

/// Sits on a skin model so that its punch animation can reach the character wearing it:
/// Punch() calls Character::Punch() on the Character of its own object or its nearest parent.
class PunchAnimationEventProxy : public engine::Component {
  public:
    void Punch();
};

}  // namespace vinto::game::Level
