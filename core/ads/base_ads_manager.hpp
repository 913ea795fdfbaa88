#pragma once

#include "core/ads/banner_placement_type.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Managers::Ads {

/// An ad provider behind the ads facade: a component on the facade's object that adapts one ad
/// network. The base answers false to every question and shows nothing. `Initialized` only ever
/// turns true, raising OnInitialized that once. Events are raised on the main thread.
class BaseAdsManager : public engine::Component {
  public:
    engine::Event<> OnInitialized;
    engine::Event<> OnInterstitialShown;  ///< an interstitial was closed by the player
    engine::Event<> OnInterstitialClicked;
    engine::Event<> OnRewardedShown;  ///< a rewarded video was watched to its end
    engine::Event<> OnRewardedClicked;
    engine::Event<> OnBannerShown;
    engine::Event<> OnBannerLoaded;
    engine::Event<> OnBannerClicked;

    [[nodiscard]] bool Initialized() const { return _initialized; }
    /// The first `true` stores it and raises OnInitialized; anything later changes nothing.
    void SetInitialized(bool value);

    virtual void Init() {}
    [[nodiscard]] virtual bool CanShowInterstitial() { return false; }
    virtual void ShowInterstitial() {}
    /// An interstitial of this provider is on screen now.
    [[nodiscard]] virtual bool IsInterstitialOnScreen() const { return false; }
    [[nodiscard]] virtual bool CanShowRewarded() { return false; }
    virtual void ShowRewarded() {}
    [[nodiscard]] virtual bool CanShowBanner(BannerPlacementType /*placementType*/) {
        return false;
    }
    virtual void ShowBanner(BannerPlacementType /*placementType*/) {}
    virtual void HideBanners() {}

  protected:
    BaseAdsManager() = default;

  private:
    bool _initialized = false;
};

}  // namespace vinto::core::Managers::Ads
