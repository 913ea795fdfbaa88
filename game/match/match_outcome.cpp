// The match director's eliminations, places and the two outcomes of a match.
#include <algorithm>
#include <string>
#include <utility>

#include "core/ui/ui_texts.hpp"
#include "core/utils/saturating.hpp"
#include "core/utils/time_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/rate_us_show_time_constants.hpp"
#include "game/level/character.hpp"
#include "game/level/user_controller.hpp"
#include "game/match/match_registry.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "game/ui/result_window.hpp"

namespace DefaultNamespace {

using vinto::game::Level::Character;
namespace match = vinto::game::match;

namespace {

// Gives nullptr both for an object that is gone and for one without a Character.
Character* CharacterOf(const engine::Ref<engine::Object>& object) {
    engine::Object* live = object.Get();
    return live ? live->GetComponent<Character>() : nullptr;
}

std::string SkinName() {
    return match::God().SkinResourceIdent().value_or("");
}

/// The chest of the player's place, when the rewards reach that far.
void GrantGodReward() {
    if (const auto* chest = match::Results().GetGodReward())
        match::Chests().AddChestToUser(*chest, match::God());
}

}  // namespace

// The seat number from the rules is also the index into _seats. Sizing to seat + 1 means that seat
// 0 of a new match cuts the list to one entry and drops references left from a longer one. Seat
// throws when the places are taken, before _seats is touched.
void SampleSceneManager::TakeSeat(engine::Object& character, match::SeatKind kind) {
    const int seat = _rules.Seat(kind);
    _seats.resize(static_cast<std::size_t>(seat) + 1);
    _seats[static_cast<std::size_t>(seat)] = &character;
}

// The -1 for an unseated object can be passed on to the rules, which treat it as not in play.
int SampleSceneManager::SeatOf(const engine::Object& character) const {
    for (std::size_t seat = 0; seat < _seats.size(); ++seat)
        if (_seats[seat].Get() == &character)
            return static_cast<int>(seat);
    return -1;
}

void SampleSceneManager::RecordPlace(const match::MatchPlace& place) {
    Character* character = CharacterOf(_seats[static_cast<std::size_t>(place.seat)]);
    vinto::game::Data::PlaceData data;
    data.IsGod = _rules.KindOf(place.seat) == match::SeatKind::Player;
    // The name is read from the live character, so a seat whose object is already gone is recorded
    // with an empty name.
    data.Name = character ? character->Name() : std::string();
    auto& temp = match::Temp();
    temp.AddPlace(std::move(data));
    // Without the player nobody gets a result window: the arena names its winner itself.
    if (!UserPlays && place.standing && character)
        if (engine::Object* banner = FindSceneObject("GameMenu.Winner")) {
            if (auto* text = banner->GetComponentInChildren<engine::ui::Text>(true))
                text->SetText(vinto::core::UI::Tr("Arena.Wins", {{"name", character->Name()}}));
            banner->SetActive(true);
        }
    // Listeners get the stored entry, because data was moved from above.
    if (character)
        OnPlaceRecorded.Invoke(*character, temp.Places.back());
    if (place.standing)
        CelebrateWinner(place.seat);
}

// One fall can give two places, the fallen seat's and then the last one standing. If the last bot
// falls, the player's standing place leads to Win; if the player falls, the player's own place
// leads to Loose and a bot's win is passed over. After the match is decided the list is empty and
// neither runs.
void SampleSceneManager::Eliminate(Character& character) {
    const auto given =
        _rules.Eliminate(SeatOf(character.GetGameObject()), GetEngine().GetTime().time);
    UpdateCharactersCount();
    for (const match::MatchPlace& place : given) {
        if (_rules.KindOf(place.seat) != match::SeatKind::Player)
            continue;
        if (place.standing)
            Win();
        else
            Loose();
    }
}

void SampleSceneManager::OnBotDead(Character& character) {
    engine::Object* object = &character.GetGameObject();
    if (match::Cameras().CurrentCameraTarget.Get() == object)
        UpdateCameraTarget();
    // References whose objects are already gone are swept out along with this bot.
    std::erase_if(_bots, [object](const engine::Ref<engine::Object>& bot) {
        return !bot || bot.Get() == object;
    });
    // Comes after the removal, so whatever the outcome triggers sees a bot list without the fallen
    // one.
    Eliminate(character);
}

void SampleSceneManager::OnUserDead(Character& character) {
    // A second call for the same fall also stops here, as the seat is out of play after the first,
    // so a loss is counted once.
    if (!_rules.InPlay(SeatOf(character.GetGameObject())) || _rules.Decided())
        return;  // the player had already won
    // The character is removed as soon as this returns: it no longer counts as in play, so a
    // single bot left is the one that dances.
    _userCharacter = {};
    UpdateCameraTarget();
    Eliminate(character);
}

void SampleSceneManager::Win() {
    auto& god = match::God();
    const auto& params = match::Params();
    auto& publisher = match::Publisher();
    // The reports carry the level and attempt numbers of the match just played, so they must
    // precede the increments: attempt 4 is reported as 4 and then stored as 5.
    publisher.LevelComplete(god.CurrentLevelIndex(), SkinName());
    publisher.AttemptComplete(god.AttemptsCount(), SkinName());
    god.SetAttemptsCount(vinto::core::Utils::SaturatingAdd(god.AttemptsCount(), 1));
    // The threshold is compared with the raised count, so this match is included; a win moves the
    // bot difficulty up by one and a loss down by one.
    if (god.AttemptsCount() >= params.MinAttemptsCountToStartUpdateBotDifficultCount)
        god.UpdateBotDifficultCount(1);
    // Opened while CurrentLevelIndex still names the level just won; the index moves on in the
    // next statement.
    match::Windows().OpenWindow<vinto::game::Ui::ResultWindow>(-1);
    god.SetCurrentLevelIndex(vinto::core::Utils::SaturatingAdd(god.CurrentLevelIndex(), 1));
    GrantGodReward();
    // The field holds either this marker or a time. The first win that finds the marker replaces
    // it with now plus the delay, and later wins leave that time alone.
    if (god.RateUsShowTime() ==
        vinto::game::Data::RateUsShowTimeConstants::WAIT_FOR_WIN_AND_UPDATE_TIME)
        god.SetRateUsShowTime(vinto::core::Utils::SaturatingAdd(
            static_cast<int>(vinto::core::Utils::TimeUtils::EpochNow(GetEngine())),
            params.RateUsDelay));
    match::Cameras().ActivateObserverCamera();
    // The winner's character is still in the scene, so its steering is switched off; after a loss
    // OnUserDead has already cleared the reference.
    if (engine::Object* user = _userCharacter.Get())
        if (auto* controller = user->GetComponent<vinto::game::Level::UserController>())
            controller->SetEnabled(false);
    HideSteering();
}

void SampleSceneManager::HideSteering() {
    if (engine::Object* joystick = FindSceneObject("GameMenu.HorizontalJoystick"))
        joystick->SetActive(false);
}

// Unlike Win, this leaves the level index as it is, so the same level stays current after a loss.
void SampleSceneManager::Loose() {
    auto& god = match::God();
    const auto& params = match::Params();
    auto& publisher = match::Publisher();
    publisher.LevelFail(god.CurrentLevelIndex(), SkinName());
    publisher.AttemptFail(god.AttemptsCount(), SkinName());
    god.SetAttemptsCount(vinto::core::Utils::SaturatingAdd(god.AttemptsCount(), 1));
    if (god.AttemptsCount() >= params.MinAttemptsCountToStartUpdateBotDifficultCount)
        god.UpdateBotDifficultCount(-1);
    GrantGodReward();
    match::Windows().OpenWindow<vinto::game::Ui::ResultWindow>(-1);
    match::Cameras().ActivateObserverCamera();
    HideSteering();
}

}  // namespace DefaultNamespace
