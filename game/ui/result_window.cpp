/*
 * Presents the outcome of a match and leads on to the next one. Init wires the buttons, stops the
 * GIF recording, picks the banner and voice from ResultManager and sets the starting fold state;
 * from then on the window reacts to clicks and, after a loss, to the fold keys polled in Update.
 * The extra reward runs through a pair of handlers that is attached on the click and released on
 * success, on failure or when the window goes away.
 */
#include "game/ui/result_window.hpp"

#include <string>

#include "core/device/gif_manager.hpp"
#include "core/device/sound_manager.hpp"
#include "core/managers/chests_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/ui/ui_texts.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/economy/rewarded_manager.hpp"
#include "game/match/match_recorder.hpp"
#include "game/match/match_registry.hpp"
#include "game/match/result_manager.hpp"
#include "game/match/sample_scene_manager.hpp"

namespace vinto::game::Ui {
namespace {

using match::Registry;

constexpr const char* kPlacePlaceholder = "%place%";

RewardedManager& Rewarded() {
    return *Registry().GetManager<RewardedManager>();
}

// Searching resumes behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty: it would be found at every
// position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

engine::TemplatePtr ResultWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/ResultWindow");
}

void ResultWindow::Init() {
    if (auto* button = FindElement<engine::ui::Button>("RewardedButton"))
        button->onClick.Subscribe([this] { OnRewardedButtonClick(); });
    if (auto* button = FindElement<engine::ui::Button>("NextLevelButton"))
        button->onClick.Subscribe([this] { OnNextLevelButtonClick(); });
    if (auto* button = FindElement<engine::ui::Button>("ContinueButton"))
        button->onClick.Subscribe([this] { OnNextLevelButtonClick(); });
    if (auto* button = FindElement<engine::ui::Button>("ShareGifButton"))
        button->onClick.Subscribe([this] { OnShareGifButtonClick(); });
    if (auto* button = FindElement<engine::ui::Button>("WatchReplayButton"))
        button->onClick.Subscribe([this] { OnWatchReplayButtonClick(); });
    // Only a run with a window that records the match can show it again.
    SetElementActive("WatchReplayButton",
                     GetEngine().GetSubsystem<match::MatchRecorder>().CanWatch());
    // The buffer keeps the match's last seconds, not the result screen's view behind the window.
    if (auto* gif = GetEngine().FindObjectOfType<core::Managers::GifManager>())
        gif->StopGif();

    // Both banners are hidden first, whatever the template shows, so that just the one chosen
    // below ends up visible.
    SetElementActive("Win", false);
    SetElementActive("Lose", false);
    auto* results = Registry().GetManager<ResultManager>();
    auto* sounds = Registry().GetManager<core::Sound::SoundManager>();
    const char* banner = "Win";
    if (results->GodWin()) {
        sounds->PlaySoundUI("Win");
        sounds->PlaySoundUI("WinVoice");
    } else {
        sounds->PlaySoundUI("LoseVoice");
        if (auto* label = FindElement<engine::ui::Text>("Lose.Place")) {
            const auto* god = results->GetGodPlaceData();
            // Place counts from 0, so a stored 1 is passed on as 2 and reads "2nd" in English.
            const int place = god ? god->Place : 0;
            // The label's own text serves as the pattern. Once replaced, the placeholder is gone
            // from it, so a second pass would change nothing.
            label->SetText(
                ReplaceAll(label->GetText(), kPlacePlaceholder, core::UI::TrOrdinal(place + 1)));
        }
        banner = "Lose";
    }
    SetElementActive(banner, true);
    ShowContinuePanel();

    // The fold button gets its handler after a win too, but is hidden then, and ToggleFold ignores
    // calls while _foldable is false.
    _foldable = !results->GodWin();
    _folded = false;
    if (auto* button = FindElement<engine::ui::Button>("FoldButton"))
        button->onClick.Subscribe([this] { ToggleFold(); });
    SetElementActive("FoldButton", _foldable);
    ShowFold();
}

void ResultWindow::Update() {
    if (!_foldable)
        return;
    const engine::Input& input = GetEngine().GetInput();
    if (input.GetKeyDown(engine::Key::Tab) ||
        input.gamepad.GetButtonDown(engine::GamepadButton::Back))
        ToggleFold();
}

void ResultWindow::ToggleFold() {
    if (!_foldable)
        return;
    _folded = !_folded;
    ShowFold();
}

// Derives the panel, the hint and the button from _folded alone, so repeated calls do no harm.
// Init uses it for the starting state and ToggleFold after each flip. The label names what the
// next press does: the unfold text while folded, the fold text otherwise.
void ResultWindow::ShowFold() {
    SetElementActive("Panel", !_folded);
    SetElementActive("WatchHint", _folded);
    if (auto* button = FindElement<engine::ui::Button>("FoldButton"))
        button->wayOn = _folded;
    if (auto* label = FindElement<engine::ui::Text>("FoldButton.Label"))
        label->SetText(core::UI::Tr(_folded ? UNFOLD_LABEL : FOLD_LABEL));
}

void ResultWindow::OnDestroy() {
    // During a teardown in which the GameManager has already gone, the handlers are left as they
    // are instead of being taken off here.
    if (core::Managers::GameManager::instance())
        Destroy();
}

void ResultWindow::Destroy() {
    UnsubscribeRewarded();
}

const core::Data::Static::Chest::ChestStaticData* ResultWindow::GetReward() const {
    return Registry().GetManager<ResultManager>()->GetGodReward();
}

int ResultWindow::GetExtraCount() const {
    return Registry().GetManager<GameStaticDataContainer>()->GameParams.ExtraRatingRewardCount;
}

void ResultWindow::OnRewardedButtonClick() {
    // A second press while a video is pending keeps one pair of handlers.
    _rewarded.Subscribe(
        Rewarded(), [this] { OnRewardedShown(); }, [this] { OnRewardedFailed(); });
    // The request comes after the subscription, so that an answer arriving within this very call
    // still finds its handlers.
    Rewarded().ShowRewarded("result_window");
}

void ResultWindow::OnRewardedShown() {
    // One bonus per match: the handlers go with the video, and so does the button, which the
    // template keeps beside the way on.
    UnsubscribeRewarded();
    SetElementActive("RewardedButton", false);
    auto* container = Registry().GetManager<GameDynamicDataContainer>();
    // A place without a reward adds no chest, yet the match is still marked and the button stays
    // hidden. With a count of 2 the same chest is added twice; with 0 the loop does not run.
    if (const auto* reward = GetReward()) {
        auto* chests = Registry().GetManager<core::Managers::ChestsManager>();
        for (int i = 0; i < GetExtraCount(); ++i)
            chests->AddChestToUser(*reward, container->God());
    }
    container->Temp.SetExtraRewarded(true);
    ShowContinuePanel();
}

// Leaves the button and the ExtraRewarded mark untouched, so the player can press again and ask
// for another video.
void ResultWindow::OnRewardedFailed() {
    UnsubscribeRewarded();
}

void ResultWindow::OnNextLevelButtonClick() {
    Registry().GetManager<DefaultNamespace::SampleSceneManager>()->RestartScene();
    Close();
}

void ResultWindow::OnWatchReplayButtonClick() {
    GetEngine().GetSubsystem<match::MatchRecorder>().WatchSoFar();
}

void ResultWindow::OnShareGifButtonClick() {
    if (auto* gif = GetEngine().FindObjectOfType<core::Managers::GifManager>())
        gif->SaveAndShareGif();
    else
        Registry().GetManager<core::UI::UiManager>()->OpenWarningWindow(
            core::UI::Tr("Gif.Failed", {{"reason", core::UI::Tr("Gif.Reason.NothingRecorded")}}));
}

void ResultWindow::UnsubscribeRewarded() {
    // Destroy gets here even if no video was ever requested, so RewardedHandlers has to accept
    // this call with nothing subscribed.
    _rewarded.Unsubscribe();
}

// Used both at the start and after the extra reward; the reward button itself is not touched here,
// so the one hidden by OnRewardedShown stays hidden.
void ResultWindow::ShowContinuePanel() {
    SetElementActive("RewardedPanel", false);
    SetElementActive("ContinuePanel", true);
}

// An element the template lacks is skipped silently, which lets templates leave parts out but also
// means a misspelt name raises no error.
void ResultWindow::SetElementActive(const std::string& name, bool active) {
    if (engine::Transform* element = FindElement(name))
        element->GetGameObject().SetActive(active);
}

}  // namespace vinto::game::Ui
