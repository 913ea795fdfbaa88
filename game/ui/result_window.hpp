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
///
/// After a loss the bots play on: "FoldButton" (top right), Tab or the gamepad's Back folds the
/// window's "Panel" away so the rest of the match can be watched full-view ("WatchHint" says how
/// to pick whom to watch), and the same brings it back. While folded the button is the way on,
/// so Enter brings the result back too rather than leaving the match unseen.
class ResultWindow : public core::UI::Windows::BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);
    static constexpr const char* FOLD_LABEL = "Result.Fold";
    static constexpr const char* UNFOLD_LABEL = "Result.Unfold";

    /// The result is folded away to watch the match.
    [[nodiscard]] bool Folded() const { return _folded; }
    /// Folds the result away or brings it back (after a loss only).
    void ToggleFold();
    void Update() override;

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
    void ShowFold();
    void SetElementActive(const std::string& name, bool active);

    RewardedHandlers _rewarded;
    bool _foldable = false;
    bool _folded = false;
};

}  // namespace vinto::game::Ui
