#pragma once

#include "core/ui/windows/base_window.hpp"
#include "engine/core/event.hpp"
#include "game/economy/rewarded_handlers.hpp"

namespace vinto::core::Data::Static::Chest {
class ChestStaticData;
}

namespace vinto::game::Ui {

/// The screen at the end of a match: the "Win" banner or the "Lose" banner with the player's
/// place written into "Lose.Place" ("%place%" becomes "2nd"), the win or lose voice, the rating
/// list and the progress widget of the template, the extra reward (a rewarded video grants the
/// place's reward chest ExtraRatingRewardCount more times and marks the match ExtraRewarded)
/// once per match (the button hides after it) and the way on ("NextLevelButton" and
/// "ContinueButton": the director's RestartScene, then the window closes). "RewardedButton" sits in
/// "ContinuePanel", beside the way on, so the extra reward stays reachable while "RewardedPanel" is
/// hidden. "ShareGifButton" exports the match's last seconds as a GIF through the scene's
/// GifManager, whose recording the window pauses when it opens. "WatchReplayButton" (shown only
/// when the match is being recorded and the run has a window to show it in) writes the match
/// as recorded so far and opens it in a second window (MatchRecorder::WatchSoFar); this window
/// stays as it is.
class ResultWindow : public core::UI::Windows::BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    bool GetNeedUpdateShield() override { return false; }
    void Init() override;
    void Destroy() override;
    /// A window closed through the manager alone (no Close()) still lets go of what it follows.
    void OnDestroy() override;

  private:
    [[nodiscard]] const core::Data::Static::Chest::ChestStaticData* GetReward() const;
    [[nodiscard]] int GetExtraCount() const;
    void OnRewardedButtonClick();
    void OnRewardedShown();
    void OnRewardedFailed();
    void OnNextLevelButtonClick();
    void OnShareGifButtonClick();
    void OnWatchReplayButtonClick();
    void UnsubscribeRewarded();
    void ShowContinuePanel();
    void SetElementActive(const std::string& name, bool active);

    RewardedHandlers _rewarded;
};

}  // namespace vinto::game::Ui
