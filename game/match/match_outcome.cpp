// The match director's eliminations, places and the two outcomes of a match.
#include <algorithm>
#include <string>
#include <utility>

#include "core/utils/saturating.hpp"
#include "core/utils/time_utils.hpp"
#include "engine/core/engine.hpp"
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

void SampleSceneManager::UpdatePlaceData(Character& character, bool isGod) {
    vinto::game::Data::PlaceData place;
    place.IsGod = isGod;
    place.Name = character.Name();
    auto& temp = match::Temp();
    temp.AddPlace(std::move(place));
    OnPlaceRecorded.Invoke(character, temp.Places.back());
}

void SampleSceneManager::OnBotDead(Character& character) {
    engine::Object* object = &character.GetGameObject();
    if (match::Cameras().CurrentCameraTarget.Get() == object)
        UpdateCameraTarget();
    std::erase_if(_bots, [object](const engine::Ref<engine::Object>& bot) {
        return !bot || bot.Get() == object;
    });
    UpdateCharactersCount();

    if (!_bots.empty()) {
        UpdatePlaceData(character, false);
        // With the player out, the last bot standing is the winner.
        if (_bots.size() == 1 && !_userCharacter)
            if (Character* winner = CharacterOf(_bots.front()))
                UpdatePlaceData(*winner, false);
        return;
    }
    if (Character* user = CharacterOf(_userCharacter)) {
        UpdatePlaceData(character, false);
        UpdatePlaceData(*user, true);
        Win();
    }
}

void SampleSceneManager::OnUserDead(Character& character) {
    if (_bots.empty() && GetBotsCount() != 0)
        return;  // the player had already won
    UpdatePlaceData(character, true);
    // The character is removed as soon as this returns: it no longer counts as in play, so a
    // single bot left is the one that dances.
    _userCharacter = {};
    UpdateCharactersCount();
    UpdateCameraTarget();
    if (_bots.size() == 1)
        if (Character* winner = CharacterOf(_bots.front()))
            UpdatePlaceData(*winner, false);
    Loose();
}

void SampleSceneManager::Win() {
    auto& god = match::God();
    const auto& params = match::Params();
    auto& publisher = match::Publisher();
    publisher.LevelComplete(god.CurrentLevelIndex(), SkinName());
    publisher.AttemptComplete(god.AttemptsCount(), SkinName());
    god.SetAttemptsCount(vinto::core::Utils::SaturatingAdd(god.AttemptsCount(), 1));
    if (god.AttemptsCount() >= params.MinAttemptsCountToStartUpdateBotDifficultCount)
        god.UpdateBotDifficultCount(1);
    match::Windows().OpenWindow<vinto::game::Ui::ResultWindow>(-1);
    god.SetCurrentLevelIndex(vinto::core::Utils::SaturatingAdd(god.CurrentLevelIndex(), 1));
    GrantGodReward();
    if (god.RateUsShowTime() ==
        vinto::game::Data::RateUsShowTimeConstants::WAIT_FOR_WIN_AND_UPDATE_TIME)
        god.SetRateUsShowTime(vinto::core::Utils::SaturatingAdd(
            static_cast<int>(vinto::core::Utils::TimeUtils::EpochNow(GetEngine())),
            params.RateUsDelay));
    match::Cameras().ActivateObserverCamera();
    if (engine::Object* user = _userCharacter.Get())
        if (auto* controller = user->GetComponent<vinto::game::Level::UserController>())
            controller->SetEnabled(false);
}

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
}

}  // namespace DefaultNamespace
