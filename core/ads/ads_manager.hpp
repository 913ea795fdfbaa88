#pragma once

#include <cstdint>
#include <vector>

#include "core/ads/base_ads_manager.hpp"
#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace vinto::core::Managers::Ads {

/// The game's only door to advertising. It keeps the interstitial policy (a start delay after
/// every application start and a minimum interval between interstitials, in whole epoch
/// seconds of the engine's clock) and "ads bought off" (`InterstitialDisabled`: no
/// interstitials, no banners, rewarded videos still allowed), and asks its providers in list
/// order. At creation it attaches the Appodeal provider to its own object and initialises it;
/// the static data container must be registered before. The facade re-raises the providers'
/// events at once, on the main thread. Lives as long as the registry.
class AdsManager : public engine::Component, public IBaseManager {
  public:
    engine::Event<> OnInitialized;
    engine::Event<> OnInterstitialShown;  ///< an interstitial has been closed by the player
    engine::Event<> OnInterstitialClicked;
    engine::Event<> OnRewardedShown;  ///< a rewarded video was watched to its end
    engine::Event<> OnRewardedClicked;
    engine::Event<> OnBannerShown;
    engine::Event<> OnBannerLoaded;
    engine::Event<> OnBannerClicked;
    engine::Event<> OnInterstitialDisabledChanged;

    /// Every provider is initialised (true without providers).
    [[nodiscard]] bool Initialized() const;

    [[nodiscard]] bool InterstitialDisabled() const { return _interstitialDisabled; }
    /// A different value is stored; turning it on hides the banners; then
    /// OnInterstitialDisabledChanged is raised. The same value again does nothing.
    void SetInterstitialDisabled(bool value);

    /// Not disabled, past the start delay and the interval, and some provider can show one.
    [[nodiscard]] bool CanShowInterstitial();
    /// Shows through the first provider that can; false if none can.
    bool ShowInterstitial();
    /// Some provider has an interstitial on screen (one asked for may never appear: the
    /// provider then reports nothing).
    [[nodiscard]] bool InterstitialOnScreen() const;
    /// Some provider can show a rewarded video (whether ads are bought off or not).
    [[nodiscard]] bool CanShowRewarded();
    bool ShowRewarded();
    [[nodiscard]] bool CanShowBanner(BannerPlacementType placementType);
    /// False while disabled or when no provider can show a banner.
    bool ShowBanner(BannerPlacementType placementType);
    void HideBanners();

    /// Attaches a provider of kind T to this object and appends it to the list; its events are
    /// relayed, but it is not initialised (the caller does that).
    template <class T>
    T* AddManager() {
        T* provider = GetGameObject().AddComponent<T>();
        Append(*provider);
        return provider;
    }

    [[nodiscard]] std::uint32_t LastInterstitialShowTime() const {
        return _lastInterstitialShowTime;
    }
    [[nodiscard]] std::uint32_t SessionStartTime() const { return _sessionStartTime; }
    [[nodiscard]] std::vector<BaseAdsManager*> Managers() const;

    void Awake() override;

  private:
    void Append(BaseAdsManager& provider);
    void OnProviderInterstitialShown();
    void OnProviderRewardedShown();
    [[nodiscard]] std::uint32_t Now() const;

    bool _interstitialDisabled = false;
    std::uint32_t _lastInterstitialShowTime = 0;
    std::uint32_t _sessionStartTime = 0;
    std::vector<engine::Ref<BaseAdsManager>> _managers;
};

}  // namespace vinto::core::Managers::Ads
