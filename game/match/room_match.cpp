// The match director's seam for a room of people: a bots-only match from a given seed that
// waits for the room before it gathers.
#include <utility>

#include "engine/core/engine.hpp"
#include "game/level/character.hpp"
#include "game/match/match_registry.hpp"
#include "game/match/sample_scene_manager.hpp"

namespace DefaultNamespace {

void SampleSceneManager::SeedRoomMatch() {
    // The arena (its tiles, their colours) is drawn from the seed: a client that builds from the
    // same seed builds the same arena.
    _matchSeed = RoomSeed;
    GetEngine().GetRandom().Seed(_matchSeed);
}

void SampleSceneManager::BeginGathering() {
    if (UserPlays || !HoldForRoom || _gatheringRoutine || _rules.Seated() > 0)
        return;
    PrepareLevel(0.0);
}

vinto::game::Level::Character* SampleSceneManager::SeatCharacter(int seat) const {
    if (seat < 0 || seat >= static_cast<int>(_seats.size()))
        return nullptr;
    engine::Object* object = _seats[static_cast<std::size_t>(seat)].Get();
    return object ? object->GetComponent<vinto::game::Level::Character>() : nullptr;
}

void SampleSceneManager::TakeRoomPlace(std::string name, int place, int placesCount, bool own,
                                       bool standing) {
    if (UserPlays || !HoldForRoom)
        return;
    auto& temp = vinto::game::match::Temp();
    // The room's size and places, not this machine's count of them.
    temp.PlacesCount = placesCount;
    vinto::game::Data::PlaceData data;
    data.Place = place;
    data.IsGod = own;
    data.Name = std::move(name);
    temp.Places.push_back(std::move(data));
    temp.OnPlacesChanged.Invoke();
    if (!own)
        return;
    if (standing)
        Win();
    else
        Loose();
}

}  // namespace DefaultNamespace
