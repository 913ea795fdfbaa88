/*
 * Puts one advertising policy in front of a list of providers. Awake stamps the session start,
 * attaches the provider and initialises it; Append wires provider events to the facade's own.
 * Queries and show calls walk the list in order and stop at the first provider that can serve.
 * Interstitial timing rests on two stamps, the session start and the last show time, which the
 * provider event handlers move forward.
 */
#include "core/ads/ads_manager.hpp"

#include "core/ads/appodeal_ads_manager.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/managers/game_manager.hpp"
#include "core/utils/time_utils.hpp"

namespace vinto::core::Managers::Ads {
namespace {

const Data::Static::AdsParamsStaticData& Params() {
    return GameManager::instance()->GetManager<Data::Static::StaticDataContainer>()->AdsParams;
}

}  // namespace

std::uint32_t AdsManager::Now() const {
    return Utils::TimeUtils::EpochNow(GetEngine());
}

void AdsManager::Awake() {
    _sessionStartTime = Now();
    _managers.clear();
    // Subscribed before Init, so a provider that initialises at once is reported as well.
    Append(*GetGameObject().AddComponent<AppodealAdsManager>());
    for (const auto& provider : _managers)
        if (BaseAdsManager* p = provider.Get())
            p->Init();
}

void AdsManager::Append(BaseAdsManager& provider) {
    _managers.emplace_back(&provider);
    // The facade is initialised only when all providers are: with two of them, the first one's
    // event is swallowed and the second one's is passed on.
    provider.OnInitialized.Subscribe([this] {
        if (Initialized())
            OnInitialized.Invoke();
    });
    provider.OnInterstitialShown.Subscribe([this] { OnProviderInterstitialShown(); });
    provider.OnRewardedShown.Subscribe([this] { OnProviderRewardedShown(); });
    provider.OnInterstitialClicked.Subscribe([this] { OnInterstitialClicked.Invoke(); });
    provider.OnRewardedClicked.Subscribe([this] { OnRewardedClicked.Invoke(); });
    provider.OnBannerShown.Subscribe([this] { OnBannerShown.Invoke(); });
    provider.OnBannerLoaded.Subscribe([this] { OnBannerLoaded.Invoke(); });
    provider.OnBannerClicked.Subscribe([this] { OnBannerClicked.Invoke(); });
}

// Builds a new list on each call and leaves out references that resolve to null, so callers can
// use the pointers without checking them.
std::vector<BaseAdsManager*> AdsManager::Managers() const {
    std::vector<BaseAdsManager*> providers;
    for (const auto& provider : _managers)
        if (BaseAdsManager* p = provider.Get())
            providers.push_back(p);
    return providers;
}

bool AdsManager::Initialized() const {
    for (BaseAdsManager* provider : Managers())
        if (!provider->Initialized())
            return false;
    return true;
}

void AdsManager::SetInterstitialDisabled(bool value) {
    if (_interstitialDisabled == value)
        return;
    // Stored before the event is raised, so a listener that reads InterstitialDisabled sees the
    // new value.
    _interstitialDisabled = value;
    if (value)
        HideBanners();
    OnInterstitialDisabledChanged.Invoke();
}

bool AdsManager::CanShowInterstitial() {
    if (_interstitialDisabled)
        return false;
    const auto& params = Params();
    const std::uint32_t now = Now();
    // Both limits are inclusive at their end: with a session start of 1000 and a delay of 60, 1059
    // is refused and 1060 passes.
    if (now < _sessionStartTime + params.InterstitialStartSessionDelay)
        return false;
    // The stamp is 0 until a first ad is closed or a rewarded video resets it, so with present-day
    // epoch seconds the interval does not hold back the first interstitial.
    if (now < _lastInterstitialShowTime + params.InterstitialInterval)
        return false;
    for (BaseAdsManager* provider : Managers())
        if (provider->CanShowInterstitial())
            return true;
    return false;
}

// Tests neither the disabled switch nor the time limits; those are applied in CanShowInterstitial,
// which a caller must ask first.
bool AdsManager::ShowInterstitial() {
    for (BaseAdsManager* provider : Managers()) {
        if (provider->CanShowInterstitial()) {
            provider->ShowInterstitial();
            return true;
        }
    }
    return false;
}

bool AdsManager::InterstitialOnScreen() const {
    for (BaseAdsManager* provider : Managers())
        if (provider->IsInterstitialOnScreen())
            return true;
    return false;
}

bool AdsManager::CanShowRewarded() {
    for (BaseAdsManager* provider : Managers())
        if (provider->CanShowRewarded())
            return true;
    return false;
}

bool AdsManager::ShowRewarded() {
    for (BaseAdsManager* provider : Managers()) {
        if (provider->CanShowRewarded()) {
            provider->ShowRewarded();
            return true;
        }
    }
    return false;
}

bool AdsManager::CanShowBanner(BannerPlacementType placementType) {
    if (_interstitialDisabled)
        return false;
    for (BaseAdsManager* provider : Managers())
        if (provider->CanShowBanner(placementType))
            return true;
    return false;
}

bool AdsManager::ShowBanner(BannerPlacementType placementType) {
    if (_interstitialDisabled)
        return false;
    for (BaseAdsManager* provider : Managers()) {
        if (provider->CanShowBanner(placementType)) {
            provider->ShowBanner(placementType);
            return true;
        }
    }
    return false;
}

void AdsManager::HideBanners() {
    for (BaseAdsManager* provider : Managers())
        provider->HideBanners();
}

// Providers raise this event when the ad is closed, so the interval counts from closing and not
// from opening.
void AdsManager::OnProviderInterstitialShown() {
    OnInterstitialShown.Invoke();
    _lastInterstitialShowTime = Now();
}

void AdsManager::OnProviderRewardedShown() {
    // If the parameter is set, a finished rewarded video also restarts the interstitial interval,
    // and listeners already see the new stamp.
    if (Params().ResetInterstitialShowTimeOnRewarded)
        _lastInterstitialShowTime = Now();
    OnRewardedShown.Invoke();
}

}  // namespace vinto::core::Managers::Ads
