#pragma once

#include <functional>

#include "engine/core/event.hpp"

namespace vinto::game {

class RewardedManager;

/// The pair of handlers one rewarded-video request waits with: subscribed together just before
/// the request, removed together when either fires or the requester goes away. The manager
/// must outlive the pair (registry managers live for the whole run).
class RewardedHandlers {
  public:
    /// Replaces a pair still waiting.
    void Subscribe(RewardedManager& manager, std::function<void()> shown,
                   std::function<void()> failed);
    /// Removes the pair; nothing happens when none is waiting.
    void Unsubscribe();

  private:
    RewardedManager* _manager = nullptr;
    engine::SubscriptionId _shown = 0;
    engine::SubscriptionId _failed = 0;
};

}  // namespace vinto::game
