/*
 * Adapts the ad SDK to the provider interface. Init configures and starts the SDK, registers this
 * object for its callbacks and then marks the provider initialised; the show and query methods
 * test that flag before they touch the SDK. SDK callbacks come back as the base class's events,
 * which the facade relays. A banner requested too early is kept in _needShowBanner until Init can
 * show it, and OnDestroy takes the callbacks back.
 */
#include "core/ads/appodeal_ads_manager.hpp"

#include <stdexcept>

#include "core/data/static/static_data_container.hpp"
#include "core/managers/game_manager.hpp"
#include "engine/core/engine.hpp"

namespace vinto::core::Managers::Ads {

using engine::services::AdTypes;

engine::services::AdNetwork& AppodealAdsManager::Sdk() const {
    return GetEngine().GetSubsystem<engine::services::AdNetwork>();
}

void AppodealAdsManager::Init() {
    const auto& params =
        GameManager::instance()->GetManager<Data::Static::StaticDataContainer>()->AdsParams;
    const std::string appKey = params.Appodeal.AppKey();
    // Set before the key is checked, so AdTypes() gives the full mask, 3 | 4 | 128 = 135, even
    // when the SDK is never started.
    _adTypes = AD_TYPES;
    // Returning here leaves the provider uninitialised, so the show and query methods never reach
    // the SDK.
    if (appKey.empty())
        return;
    auto& sdk = Sdk();
    sdk.DisableLocationPermissionCheck();
    sdk.MuteVideosIfCallsMuted(true);
    sdk.SetTesting(params.IsTest);
    sdk.SetTriggerOnLoadedOnPrecache(AdTypes::BANNER, true);
    sdk.Initialize(appKey, _adTypes);
    sdk.SetAutoCache(_adTypes, true);
    sdk.SetRewardedVideoCallbacks(this);
    sdk.SetInterstitialCallbacks(this);
    sdk.SetBannerCallbacks(this);
    // Tells OnDestroy that there are callbacks to clear; without a key it stays false and the SDK
    // is left alone.
    _registered = true;
    // Raises OnInitialized synchronously, so it comes after the callbacks are in place: a listener
    // may ask for an ad at once.
    SetInitialized(true);
    // ShowBanner now takes its initialised branch, which shows the remembered banner and clears
    // the request.
    if (_needShowBanner != BannerPlacementType::None)
        ShowBanner(_needShowBanner);
}

void AppodealAdsManager::OnDestroy() {
    if (!_registered)
        return;
    // The SDK must not call into a destroyed receiver.
    if (auto* sdk = GetEngine().FindSubsystem<engine::services::AdNetwork>()) {
        sdk->SetRewardedVideoCallbacks(nullptr);
        sdk->SetInterstitialCallbacks(nullptr);
        sdk->SetBannerCallbacks(nullptr);
    }
    _registered = false;
}

bool AppodealAdsManager::CanShowInterstitial() {
    return Initialized() && Sdk().CanShow(AdTypes::INTERSTITIAL);
}

void AppodealAdsManager::ShowInterstitial() {
    if (CanShowInterstitial())
        Sdk().Show(AdTypes::INTERSTITIAL);
}

bool AppodealAdsManager::IsInterstitialOnScreen() const {
    return Initialized() && Sdk().ShowingAd() == AdTypes::INTERSTITIAL;
}

bool AppodealAdsManager::CanShowRewarded() {
    return Initialized() && Sdk().CanShow(AdTypes::REWARDED_VIDEO);
}

void AppodealAdsManager::ShowRewarded() {
    if (Initialized())
        Sdk().Show(AdTypes::REWARDED_VIDEO);
}

bool AppodealAdsManager::CanShowBanner(BannerPlacementType /*placementType*/) {
    return Initialized();
}

int AppodealAdsManager::BannerType(BannerPlacementType placementType) {
    switch (placementType) {
        case BannerPlacementType::Top:
            return AdTypes::BANNER_TOP;
        case BannerPlacementType::Bottom:
            return AdTypes::BANNER_BOTTOM;
        case BannerPlacementType::Center:
        case BannerPlacementType::None:
            break;
    }
    throw std::invalid_argument("Don't supported");
}

void AppodealAdsManager::ShowBanner(BannerPlacementType placementType) {
    if (Initialized()) {
        Sdk().Show(BannerType(placementType));
        _needShowBanner = BannerPlacementType::None;
    } else {
        _needShowBanner = placementType;
    }
}

void AppodealAdsManager::HideBanners() {
    if (!Initialized())
        return;
    Sdk().Hide(AdTypes::BANNER);
    Sdk().Destroy(AdTypes::BANNER);
    _needShowBanner = BannerPlacementType::None;
}

// The event's name says shown, but it is raised on closing; the facade starts its interstitial
// interval from it.
void AppodealAdsManager::onInterstitialClosed() {
    OnInterstitialShown.Invoke();
}

void AppodealAdsManager::onRewardedVideoClosed(bool finished) {
    // A video closed before its end raises nothing, so listeners that grant a reward are not
    // called.
    if (finished)
        OnRewardedShown.Invoke();
}

void AppodealAdsManager::onBannerLoaded(int /*height*/, bool /*isPrecache*/) {
    if (_needShowBanner != BannerPlacementType::None)
        ShowBanner(_needShowBanner);
}

void AppodealAdsManager::onBannerShown() {
    OnBannerShown.Invoke();
    _needShowBanner = BannerPlacementType::None;
}

}  // namespace vinto::core::Managers::Ads
