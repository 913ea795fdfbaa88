#pragma once

#include <string>
#include <vector>

#include "engine/core/event.hpp"

namespace engine {
class Engine;
}

namespace hexfall {

/// The elimination lines of the player's matches (see EliminationLine), the player's own line
/// saying "You": it follows the match director's places and notes when play begins (the first
/// frame a character may move). Call AfterTick after every engine tick; a scene load starts
/// a new match.
class MatchEliminations {
  public:
    explicit MatchEliminations(engine::Engine& engine);
    ~MatchEliminations();
    MatchEliminations(const MatchEliminations&) = delete;
    MatchEliminations& operator=(const MatchEliminations&) = delete;

    void AfterTick();
    /// The lines recorded since the last call, in the order the places were given.
    [[nodiscard]] std::vector<std::string> TakeLines();

  private:
    void Hook();

    engine::Engine& _engine;
    bool _hooked = false;
    bool _started = false;
    double _startTime = 0.0;
    std::vector<std::string> _lines;
    engine::SubscriptionId _placeSubscription = 0;
    engine::SubscriptionId _loadSubscription = 0;
};

}  // namespace hexfall
