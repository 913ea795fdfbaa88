#pragma once

#include <string>

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/routine.hpp"

namespace vinto::game {

/// Runs one rewarded video for a named placement. A ready video plays at once; otherwise the
/// waiting window opens and the manager polls every 0.1 s of real time until a video is ready
/// (it then closes the window and plays) or the player closes the window (OnRewardedFailed).
/// OnRewardedShown is raised when a video was watched to its end; a video closed early raises
/// nothing. Callers subscribe before asking and remove their own subscriptions. Every step is
/// reported to the publisher integration. At most one waiting routine runs; a request made
/// while it waits only changes the placement reported. Main thread only.
class RewardedManager : public engine::Component, public core::Managers::IBaseManager {
  public:
    engine::Event<> OnRewardedShown;
    engine::Event<> OnRewardedFailed;

    void ShowRewarded(const std::string& placement);

    [[nodiscard]] const std::string& LastPlacement() const { return _lastPlacement; }
    [[nodiscard]] bool Waiting() const { return _waiting; }

  private:
    void Play();
    void OnAdsRewardedShown();
    engine::Routine WaitForRewardedReady();

    std::string _lastPlacement;
    bool _waiting = false;
    engine::SubscriptionId _adsSubscription = 0;
};

}  // namespace vinto::game
