/*
 * Takes a rewarded video request from its placement to an outcome event. ShowRewarded plays at
 * once or starts WaitForRewardedReady, which ends in Play or OnRewardedFailed; Play listens to the
 * ads manager, whose shown event leads to OnRewardedShown. These steps share _lastPlacement, so
 * reports name the latest request.
 */
#include "game/economy/rewarded_manager.hpp"

#include "core/ads/ads_manager.hpp"
#include "core/analytics/pelago_integration_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "game/ui/rewarded_window.hpp"

namespace vinto::game {
namespace {

using core::Managers::GameManager;

core::Managers::Ads::AdsManager& Ads() {
    return *GameManager::instance()->GetManager<core::Managers::Ads::AdsManager>();
}

core::Managers::Integrations::PelagoIntegrationManager& Pelago() {
    return *GameManager::instance()
                ->GetManager<core::Managers::Integrations::PelagoIntegrationManager>();
}

core::UI::UiManager& Windows() {
    return *GameManager::instance()->GetManager<core::UI::UiManager>();
}

}  // namespace

void RewardedManager::ShowRewarded(const std::string& placement) {
    _lastPlacement = placement;
    if (Ads().CanShowRewarded()) {
        Pelago().RewardedAvailable(placement);
        Play();
    } else if (!_waiting) {
        Pelago().RewardedNotAvailable(placement);
        StartRoutine(WaitForRewardedReady());
    }
}

void RewardedManager::Play() {
    if (Windows().HasWindow<Ui::RewardedWindow>())
        Windows().CloseWindow<Ui::RewardedWindow>();
    Pelago().RewardedShow(_lastPlacement);
    auto& ads = Ads();
    // A video closed early raises nothing and leaves its listener behind; clearing the event keeps
    // the next finished video from being announced twice.
    ads.OnRewardedShown.RemoveAllListeners();
    _adsSubscription = ads.OnRewardedShown.Subscribe([this] { OnAdsRewardedShown(); });
    ads.ShowRewarded();
}

void RewardedManager::OnAdsRewardedShown() {
    Pelago().RewardedShown(_lastPlacement);
    // Removed before listeners are told, because one may start another video at once and Play
    // would then store a new id here.
    Ads().OnRewardedShown.Unsubscribe(_adsSubscription);
    _adsSubscription = 0;
    OnRewardedShown.Invoke();
}

engine::Routine RewardedManager::WaitForRewardedReady() {
    _waiting = true;
    if (!Windows().HasWindow<Ui::RewardedWindow>())
        Windows().OpenWindow<Ui::RewardedWindow>(-1);
    while (!Ads().CanShowRewarded() && Windows().HasWindow<Ui::RewardedWindow>())
        co_await engine::WaitRealSeconds{0.1};
    // Cleared before either outcome: a listener may ask for the next video at once.
    _waiting = false;
    // The window decides: if the player closed it, the request fails even when a video became
    // ready in the same interval.
    if (Windows().HasWindow<Ui::RewardedWindow>())
        Play();
    else
        OnRewardedFailed.Invoke();
}

}  // namespace vinto::game
