#pragma once

#include <string>
#include <vector>

#include "app/match_places.hpp"

namespace engine {
class Engine;
}

namespace hexfall {

/// The elimination lines of the player's matches (see EliminationLine), the player's own line
/// saying "You". Call AfterTick after every engine tick; a scene load starts a new match.
class MatchEliminations {
  public:
    explicit MatchEliminations(engine::Engine& engine);

    void AfterTick() { _places.AfterTick(); }
    /// The lines recorded since the last call, in the order the places were given.
    [[nodiscard]] std::vector<std::string> TakeLines();

  private:
    std::vector<std::string> _lines;
    MatchPlaces _places;
};

}  // namespace hexfall
