/*
 * Compares the engine's unscaled clock with the moment the match began, a mark that each scene
 * load moves forward.
 */
#include "app/match_watchdog.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/engine.hpp"

namespace hexfall {

// Starting the mark at construction covers the time before the first load seen here.
MatchWatchdog::MatchWatchdog(engine::Engine& engine)
    : _engine(engine), _matchBegan(engine.GetTime().realtimeSinceStartup) {
    _loaded = _engine.sceneLoaded.Subscribe(
        [this](const std::string&) { _matchBegan = _engine.GetTime().realtimeSinceStartup; });
}

MatchWatchdog::~MatchWatchdog() {
    _engine.sceneLoaded.Unsubscribe(_loaded);
}

void MatchWatchdog::AfterTick() const {
    const double running = _engine.GetTime().realtimeSinceStartup - _matchBegan;
    // Exactly 600 seconds still passes; anything above it throws.
    if (running > kLongestMatchSeconds)
        throw std::runtime_error("a match has run " + std::to_string(static_cast<int>(running)) +
                                 " game seconds without ending; the game is stuck");
}

}  // namespace hexfall
