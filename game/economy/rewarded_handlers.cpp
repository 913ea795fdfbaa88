/*
 * Ties two event subscriptions to one lifetime, with a non-null _manager marking that a pair is
 * waiting.
 */
#include "game/economy/rewarded_handlers.hpp"

#include <utility>

#include "game/economy/rewarded_manager.hpp"

namespace vinto::game {

void RewardedHandlers::Subscribe(RewardedManager& manager, std::function<void()> shown,
                                 std::function<void()> failed) {
    // A waiting pair must go first; overwriting its ids would leave its handlers subscribed with
    // no way to remove them.
    Unsubscribe();
    _manager = &manager;
    _shown = manager.OnRewardedShown.Subscribe(std::move(shown));
    _failed = manager.OnRewardedFailed.Subscribe(std::move(failed));
}

void RewardedHandlers::Unsubscribe() {
    if (!_manager)
        return;
    _manager->OnRewardedShown.Unsubscribe(std::exchange(_shown, 0));
    _manager->OnRewardedFailed.Unsubscribe(std::exchange(_failed, 0));
    _manager = nullptr;
}

}  // namespace vinto::game
