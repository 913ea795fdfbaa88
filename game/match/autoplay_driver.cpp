/*
 * Polls the running game once a frame and acts on what changed: a new player character gets a bot
 * driver, a newly opened result window yields a line of text, and a button that has waited long
 * enough is clicked. The match details are stored at takeover and read again when the result is
 * reported. Results are handled before clicks, so a result window is counted before this driver
 * can leave it.
 */
#include "game/match/autoplay_driver.hpp"

#include <iostream>

#include "core/data/static/chest/chest_static_data.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/utils/saturating.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/vehicle/vehicle_motor.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/level/bot_controller.hpp"
#include "game/level/bot_difficult.hpp"
#include "game/level/character.hpp"
#include "game/match/result_manager.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "game/ui/main_menu_window.hpp"
#include "game/ui/result_window.hpp"

namespace vinto::game {
namespace {

core::Managers::GameManager* Registry() {
    return core::Managers::GameManager::instance();
}

// Null while the registry or the manager does not exist, so callers that may run that early test
// the result.
template <class T>
T* Manager() {
    auto* registry = Registry();
    return registry && registry->HasManager<T>() ? registry->GetManager<T>() : nullptr;
}

}  // namespace

void AutoplayDriver::Update() {
    TakeOverUserCharacter();
    ReportResultWhenShown();
    PressWayOnWhenDue();
}

void AutoplayDriver::TakeOverUserCharacter() {
    auto* director = Manager<DefaultNamespace::SampleSceneManager>();
    Level::Character* character = director ? director->UserCharacter() : nullptr;
    // The same character as last frame means this match is already taken over; going on would
    // store its details again and reset the bot.
    if (!character || character == _driven.Get())
        return;
    _driven = character;
    // A new character is a new match: remember what it is played for before the record moves on.
    const auto& god = Manager<GameDynamicDataContainer>()->God();
    // The match being played is one past the recorded count: 4 recorded attempts make this attempt
    // 5. The saturating add keeps the largest int from overflowing.
    _attempt = core::Utils::SaturatingAdd(god.AttemptsCount(), 1);
    _levelIndex = god.CurrentLevelIndex();
    // Indices past the end wrap round: index 7 with 5 levels names level 2 of the list, counted
    // from 0. An empty list is caught first, as the modulo would divide by zero.
    const auto& levels = Manager<GameStaticDataContainer>()->LevelConfigs;
    _levelName = levels.empty()
                     ? std::string()
                     : levels[static_cast<std::size_t>(_levelIndex) % levels.size()]->DisplayName;

    engine::Object& object = character->GetGameObject();
    auto* bot = object.GetComponent<Level::BotController>();
    if (!bot)
        bot = object.AddComponent<Level::BotController>();
    // The controller takes its search radius from the difficulty when it is enabled.
    bot->SetEnabled(false);
    bot->Difficult = Level::BotDifficult::Hard;
    bot->OwnRandom = &_hands;
    bot->SetEnabled(true);
    if (auto* car = object.GetComponent<engine::vehicle::VehicleMotor>())
        car->SetDriver(bot);
}

void AutoplayDriver::ReportResultWhenShown() {
    auto* ui = Manager<core::UI::UiManager>();
    const bool open = ui && ui->HasWindow<Ui::ResultWindow>();
    // Acts on the change from closed to open, so a window that stays up for many frames counts as
    // one result.
    if (open && !_resultOpen) {
        ++_results;
        const std::string line = ResultLine();
        if (OnMatchLine)
            OnMatchLine(line);
        else
            std::cout << line << std::endl;
    }
    // Waits for the change back to closed, so the last result window is left through its button
    // before the application quits.
    if (!open && _resultOpen && Matches > 0 && _results >= Matches)
        GetEngine().GetApplication().Quit();
    _resultOpen = open;
}

std::string AutoplayDriver::ResultLine() const {
    const auto* results = Manager<ResultManager>();
    const auto& temp = Manager<GameDynamicDataContainer>()->Temp;
    std::string line = "Match " + std::to_string(_results) + ": attempt " +
                       std::to_string(_attempt) + ", level " +
                       std::to_string(static_cast<long long>(_levelIndex) + 1);
    if (!_levelName.empty())
        line += " " + _levelName;
    if (!results || !results->GetGodPlaceData())
        return line + ", no place";
    // Places count from 0 internally and from 1 in the text.
    line += ", place " + std::to_string(results->GetGodPlace() + 1) + " of " +
            std::to_string(temp.PlacesCount);
    if (const auto* reward = results->GetGodReward()) {
        line += ", reward " + reward->Ident;
        if (!reward->Items.empty())
            line += " (" + reward->Items.front().StringAmount() + " " +
                    reward->Items.front().Ident + ")";
    }
    return line;
}

engine::ui::Button* AutoplayDriver::NextButton() {
    auto* way = GetEngine().GetSubsystem<engine::ui::UiSystem>().WayOnButton();
    auto* ui = Manager<core::UI::UiManager>();
    const auto windows = ui ? ui->Windows() : std::vector<engine::Object*>{};
    if (!way || windows.empty())
        return way;
    engine::Object& top = *windows.back();
    // Marks the errand done when its button is chosen, not when it is pressed. A button that is
    // absent, disabled or inactive leaves the errand open, to be tried again on a later call.
    auto errand = [&](bool& done, const char* name) -> engine::ui::Button* {
        if (done)
            return nullptr;
        engine::Transform* found =
            core::Utils::SceneObjectUtils::FindDescendentTransformByPath(&top.GetTransform(), name);
        auto* button = found ? found->GetGameObject().GetComponent<engine::ui::Button>() : nullptr;
        if (!button || !button->interactable || !button->IsActiveAndEnabled())
            return nullptr;
        done = true;
        return button;
    };
    engine::ui::Button* chosen = nullptr;
    // One errand per call: the shop comes first, the settings on a later pass through the menu,
    // and after both the way-on button is returned.
    if (top.GetComponent<Ui::MainMenuWindow>()) {
        chosen = errand(_shopVisited, "ShopButton");
        if (!chosen)
            chosen = errand(_settingsVisited, "SettingsButton");
    } else if (ShareGif && top.GetComponent<Ui::ResultWindow>()) {
        chosen = errand(_gifShared, "ShareGifButton");
    }
    return chosen ? chosen : way;
}

void AutoplayDriver::PressWayOnWhenDue() {
    const double now = GetEngine().GetTime().realtimeSinceStartup;
    engine::ui::Button* next = _wayOn.Get();
    // An errand stays chosen until it is pressed; otherwise follow whatever leads on now.
    if (!next || next->wayOn)
        next = NextButton();
    // A changed choice restarts the wait, so a click comes at least WayOnPause seconds after its
    // button was first chosen.
    if (next != _wayOn.Get()) {
        _wayOn = next;
        _wayOnSince = now;
        return;
    }
    if (next && now - _wayOnSince >= WayOnPause) {
        // Forgetting the choice makes the next frame choose afresh. Without this an errand button,
        // which is kept while it is set, would be clicked again every frame; a way-on button that
        // stays the choice must wait out a full pause again.
        _wayOn = nullptr;
        next->OnPointerClick(engine::ui::PointerEventData{});
    }
}

}  // namespace vinto::game
