#pragma once

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace vinto::game {

/// The shop's free-money bonus: one watched rewarded video ("shop") grants the catalogue's
/// free-money chest once.
class FreeMoneyManager : public engine::Component, public core::Managers::IBaseManager {
  public:
    /// MinAmount of the free-money chest's first entry: the amount the shop shows (0 when the
    /// shop has no free-money chest or the chest is empty).
    [[nodiscard]] int GetFreeMoneyAmount() const;
    /// Clears the rewarded manager's success listeners, asks for a "shop" video and grants the
    /// chest when it has been watched.
    void GetFreeMoney();

  private:
    void OnRewardedShown();

    engine::SubscriptionId _subscription = 0;
};

}  // namespace vinto::game
