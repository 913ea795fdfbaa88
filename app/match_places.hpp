#pragma once

#include <functional>

#include "engine/core/event.hpp"

namespace engine {
class Engine;
}
namespace vinto::game::Level {
class Character;
}
namespace vinto::game::Data {
struct PlaceData;
}
namespace DefaultNamespace {
class SampleSceneManager;
}

namespace hexfall {

/// Follows the match director of a booted game: hands on every place it gives and keeps the
/// game time since play began, as the match's rules saw it. The registry adds the director a
/// frame after the first scene loads, so it is looked for after every tick until it is there;
/// a scene load starts a new match. Call AfterTick after every engine tick.
class MatchPlaces {
  public:
    using PlaceHandler =
        std::function<void(vinto::game::Level::Character&, const vinto::game::Data::PlaceData&)>;

    MatchPlaces(engine::Engine& engine, PlaceHandler onPlace);
    ~MatchPlaces();
    MatchPlaces(const MatchPlaces&) = delete;
    MatchPlaces& operator=(const MatchPlaces&) = delete;

    void AfterTick();
    /// The director, once the registry has it; null before.
    [[nodiscard]] static DefaultNamespace::SampleSceneManager* Director();
    [[nodiscard]] bool Started() const { return _started; }
    /// Game seconds since the characters of the current match were let go; 0 before.
    [[nodiscard]] double MatchTime() const;

  private:
    engine::Engine& _engine;
    PlaceHandler _onPlace;
    bool _hooked = false;
    bool _started = false;
    double _startTime = 0.0;
    engine::SubscriptionId _placeSubscription = 0;
    engine::SubscriptionId _playSubscription = 0;
    engine::SubscriptionId _loadSubscription = 0;
};

}  // namespace hexfall
