#include "app/match_eliminations.hpp"

#include "app/bots_only.hpp"
#include "core/managers/game_manager.hpp"
#include "engine/core/engine.hpp"
#include "game/level/bot_controller.hpp"
#include "game/level/character.hpp"
#include "game/match/place_data.hpp"
#include "game/match/sample_scene_manager.hpp"

namespace hexfall {
namespace {

using DefaultNamespace::SampleSceneManager;

SampleSceneManager* Director() {
    auto* registry = vinto::core::Managers::GameManager::instance();
    return registry && registry->HasManager<SampleSceneManager>()
               ? registry->GetManager<SampleSceneManager>()
               : nullptr;
}

bool PlayBegan(const SampleSceneManager& director) {
    if (const auto* user = director.UserCharacter(); user && user->Moveable)
        return true;
    for (const auto* bot : director.Bots())
        if (bot->Moveable)
            return true;
    return false;
}

}  // namespace

MatchEliminations::MatchEliminations(engine::Engine& engine) : _engine(engine) {
    _loadSubscription =
        engine.sceneLoaded.Subscribe([this](const std::string&) { _started = false; });
}

MatchEliminations::~MatchEliminations() {
    _engine.sceneLoaded.Unsubscribe(_loadSubscription);
    if (SampleSceneManager* director = _hooked ? Director() : nullptr)
        director->OnPlaceRecorded.Unsubscribe(_placeSubscription);
}

void MatchEliminations::Hook() {
    SampleSceneManager* director = Director();
    if (!director)
        return;
    _placeSubscription =
        director->OnPlaceRecorded.Subscribe([this](vinto::game::Level::Character& character,
                                                   const vinto::game::Data::PlaceData& place) {
            std::string who = "You";
            if (!place.IsGod) {
                const auto* bot =
                    character.GetGameObject().GetComponent<vinto::game::Level::BotController>();
                who = DifficultyName(bot ? bot->Difficult : vinto::game::Level::BotDifficult::Easy);
            }
            const double time = _started ? _engine.GetTime().time - _startTime : 0.0;
            _lines.push_back(EliminationLine(place.Place + 1, who, time, place.Name));
        });
    _hooked = true;
}

void MatchEliminations::AfterTick() {
    if (!_hooked)
        Hook();
    const SampleSceneManager* director = _hooked ? Director() : nullptr;
    if (director && !_started && PlayBegan(*director)) {
        _started = true;
        _startTime = _engine.GetTime().time;
    }
}

std::vector<std::string> MatchEliminations::TakeLines() {
    return std::exchange(_lines, {});
}

}  // namespace hexfall
