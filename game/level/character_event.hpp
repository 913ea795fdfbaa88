#pragma once

#include "engine/core/event.hpp"

namespace vinto::game::Level {

class Character;

/// An event whose listeners receive one Character.
class CharacterEvent : public engine::Event<Character&> {};

}  // namespace vinto::game::Level
