#pragma once

#include "engine/core/event.hpp"

namespace engine {
class Engine;
}

namespace hexfall {

/// The last line of defence of the runs that play themselves (--autoplay, --bots-only): they
/// must end. A match that has run longer than any match can (kLongestMatchSeconds of unscaled
/// game time since the scene was last loaded, menus, ads and result window included) is stuck,
/// whatever the cause; AfterTick then throws std::runtime_error, which ends the run with exit
/// code 1 and says so. Subscribes to the engine's scene loads for its lifetime.
class MatchWatchdog {
  public:
    /// A match of 21 bots lasts about two minutes; five times that is no match.
    static constexpr double kLongestMatchSeconds = 600.0;

    explicit MatchWatchdog(engine::Engine& engine);
    ~MatchWatchdog();
    MatchWatchdog(const MatchWatchdog&) = delete;
    MatchWatchdog& operator=(const MatchWatchdog&) = delete;

    void AfterTick() const;

  private:
    engine::Engine& _engine;
    engine::SubscriptionId _loaded{};
    double _matchBegan = 0.0;
};

}  // namespace hexfall
