#pragma once

#include <string>

#include "core/ads/base_ads_manager.hpp"
#include "engine/services/ad_network.hpp"

namespace vinto::core::Managers::Ads {

/// The provider over the ad-mediation SDK (the engine's ad network on a desktop). Without an
/// application key in the ad parameters it never initialises and answers false to everything.
/// A banner asked for before initialisation is remembered and shown once the SDK is ready. It
/// receives the SDK's callbacks from the moment Init() registers it until it is destroyed.
class AppodealAdsManager : public BaseAdsManager,
                           public engine::services::InterstitialCallbacks,
                           public engine::services::RewardedVideoCallbacks,
                           public engine::services::BannerCallbacks {
  public:
    /// Interstitial 3 + banner 4 + rewarded video 128.
    static constexpr int AD_TYPES = engine::services::AdTypes::INTERSTITIAL |
                                    engine::services::AdTypes::BANNER |
                                    engine::services::AdTypes::REWARDED_VIDEO;

    void Init() override;
    [[nodiscard]] bool CanShowInterstitial() override;
    void ShowInterstitial() override;
    [[nodiscard]] bool IsInterstitialOnScreen() const override;
    [[nodiscard]] bool CanShowRewarded() override;
    void ShowRewarded() override;
    [[nodiscard]] bool CanShowBanner(BannerPlacementType placementType) override;
    /// Throws std::invalid_argument "Don't supported" for a placement other than Top or Bottom.
    void ShowBanner(BannerPlacementType placementType) override;
    void HideBanners() override;

    [[nodiscard]] int AdTypes() const { return _adTypes; }
    [[nodiscard]] BannerPlacementType NeedShowBanner() const { return _needShowBanner; }

    void OnDestroy() override;

    // SDK callbacks ------------------------------------------------------------------------
    void onInterstitialLoaded(bool /*isPrecache*/) override {}
    void onInterstitialFailedToLoad() override {}
    void onInterstitialShowFailed() override {}
    void onInterstitialShown() override {}
    void onInterstitialClosed() override;
    void onInterstitialClicked() override {}
    void onInterstitialExpired() override {}
    void onRewardedVideoLoaded(bool /*isPrecache*/) override {}
    void onRewardedVideoFailedToLoad() override {}
    void onRewardedVideoShowFailed() override {}
    void onRewardedVideoShown() override {}
    void onRewardedVideoFinished(double /*amount*/, const std::string& /*name*/) override {}
    void onRewardedVideoClosed(bool finished) override;
    void onRewardedVideoExpired() override {}
    void onRewardedVideoClicked() override {}
    void onBannerLoaded(int height, bool isPrecache) override;
    void onBannerFailedToLoad() override {}
    void onBannerShown() override;
    void onBannerClicked() override {}
    void onBannerExpired() override {}

  private:
    /// The SDK's banner type for a placement: Top 16, Bottom 8.
    static int BannerType(BannerPlacementType placementType);
    engine::services::AdNetwork& Sdk() const;

    int _adTypes = 0;
    BannerPlacementType _needShowBanner = BannerPlacementType::None;
    bool _registered = false;
};

}  // namespace vinto::core::Managers::Ads
