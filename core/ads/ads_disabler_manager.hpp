#pragma once

#include <string>

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Data::Dynamic::User {
class UserData;
}

namespace vinto::core::Managers::Ads {

class AdsManager;

/// Keeps "ads bought off" in step with the player's record: from its first frame on, the ads
/// facade's InterstitialDisabled is true exactly while the player owns at least one item of the
/// ads-disabler resource. Needs the facade, the dynamic data container and the catalogue.
class AdsDisablerManager : public engine::Component, public IBaseManager {
  public:
    /// Buys the ads-disabler product through the shop; the record change that follows a
    /// successful purchase turns ads off.
    void BuyAdsDisabler();
    /// Sets the facade's InterstitialDisabled from the record.
    void UpdateState();

    void Start() override;
    void OnDestroy() override;

  private:
    AdsManager* _adsManager = nullptr;
    Data::Dynamic::User::UserData* _god = nullptr;
    std::string _adsDisablerIdent;
    engine::SubscriptionId _subscription = 0;
};

}  // namespace vinto::core::Managers::Ads
