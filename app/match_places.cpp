/*
 * Links the engine's scene loads and the director's events to one place handler and one match
 * clock. The load subscription exists from construction; the two director subscriptions are made
 * by the first AfterTick that finds a director. Play beginning starts the clock, and a scene load
 * stops it.
 */
#include "app/match_places.hpp"

#include "core/managers/game_manager.hpp"
#include "engine/core/engine.hpp"
#include "game/match/place_data.hpp"
#include "game/match/sample_scene_manager.hpp"

namespace hexfall {
using DefaultNamespace::SampleSceneManager;

MatchPlaces::MatchPlaces(engine::Engine& engine, PlaceHandler onPlace)
    : _engine(engine), _onPlace(std::move(onPlace)) {
    _loadSubscription =
        engine.sceneLoaded.Subscribe([this](const std::string&) { _started = false; });
}

MatchPlaces::~MatchPlaces() {
    // The callbacks capture this, so they must be removed before the object goes. The director is
    // looked up afresh, since the registry may no longer have it.
    _engine.sceneLoaded.Unsubscribe(_loadSubscription);
    if (SampleSceneManager* director = _hooked ? Director() : nullptr) {
        director->OnPlaceRecorded.Unsubscribe(_placeSubscription);
        director->Rules().OnPlayBegan.Unsubscribe(_playSubscription);
    }
}

SampleSceneManager* MatchPlaces::Director() {
    auto* registry = vinto::core::Managers::GameManager::instance();
    return registry && registry->HasManager<SampleSceneManager>()
               ? registry->GetManager<SampleSceneManager>()
               : nullptr;
}

double MatchPlaces::MatchTime() const {
    // With play begun at 12.5 and the clock now at 20.0, this gives 7.5.
    return _started ? _engine.GetTime().time - _startTime : 0.0;
}

void MatchPlaces::AfterTick() {
    SampleSceneManager* director = Director();
    if (!director)
        return;
    // Subscribing once is enough; without the flag, a place would be handed on once per tick.
    if (!_hooked) {
        _placeSubscription = director->OnPlaceRecorded.Subscribe(
            [this](vinto::game::Level::Character& character,
                   const vinto::game::Data::PlaceData& place) { _onPlace(character, place); });
        _playSubscription = director->Rules().OnPlayBegan.Subscribe([this](double now) {
            _started = true;
            _startTime = now;
        });
        _hooked = true;
    }
}

}  // namespace hexfall
