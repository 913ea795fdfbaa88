// The match director's after-match chain: rate-us, the one-time offer, an interstitial, and
// the reload that starts the next match.
#include <cstdint>
#include <utility>

#include "core/utils/time_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/match/match_registry.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "game/ui/offer_window.hpp"
#include "game/ui/rate_us_window.hpp"

namespace DefaultNamespace {

namespace match = vinto::game::match;

namespace {

constexpr const char* kPlacement = "pre_level";
constexpr double kInterstitialPoll = 0.25;  // real seconds between looks at the screen

std::int64_t Now(const engine::Engine& engine) {
    return vinto::core::Utils::TimeUtils::EpochNow(engine);
}

}  // namespace

void SampleSceneManager::RestartScene() {
    if (Replaying()) {
        GetEngine().GetApplication().Quit();  // the replay is over
        return;
    }
    if (HoldForRoom && !UserPlays)
        return;  // a room's result: the room sets its next match up when it comes
    if (!UserPlays) {
        RestartSceneForce();  // nobody to prompt
        return;
    }
    const auto& god = match::God();
    const auto& params = match::Params();
    if (god.RateUsShowTime() >= 0 && god.AttemptsCount() >= params.MinAttemptsCountToShowRateUs &&
        Now(GetEngine()) >= god.RateUsShowTime()) {
        match::Windows().OpenWindow<vinto::game::Ui::RateUsWindow>(-1);
        return;
    }
    if (CheckOffer())
        return;
    CheckInterstitial();
}

void SampleSceneManager::RestartSceneForce() {
    match::Scenes().SwitchToScene("SampleScene", true);
}

bool SampleSceneManager::CheckOffer() {
    auto& temp = match::Temp();
    if (match::Ads().InterstitialDisabled() || temp.OfferShowed ||
        match::God().AttemptsCount() != match::Params().MinAttemptsCountToShowOffer)
        return false;
    match::Windows().OpenWindow<vinto::game::Ui::OfferWindow>(-1);
    temp.OfferShowed = true;
    return true;
}

void SampleSceneManager::CheckInterstitial() {
    auto& ads = match::Ads();
    auto& publisher = match::Publisher();
    const auto& god = match::God();
    const auto& params = match::Params();
    StopWaitingForInterstitial();
    _interstitialSubscription =
        ads.OnInterstitialShown.Subscribe([this] { OnInterstitialShown(); });
    const bool gatesOpen = god.AttemptsCount() >= params.MinAttemptsCountToShowAds &&
                           Now(GetEngine()) >= static_cast<std::int64_t>(god.RegistrationTime()) +
                                                   params.InterstialFirstSessionDelay &&
                           ads.CanShowInterstitial();
    if (gatesOpen) {
        publisher.InterstitialAvailable(kPlacement);
        publisher.InterstitialShow(kPlacement);
        if (ads.ShowInterstitial()) {
            _interstitialTimeout = StartRoutine(InterstitialTimeout());
            return;
        }
        // Nobody took the request after all: nothing will close, so the next match starts now.
        StopWaitingForInterstitial();
        RestartSceneForce();
        return;
    }
    StopWaitingForInterstitial();
    publisher.InterstitialNotAvailable(kPlacement);
    RestartSceneForce();
}

void SampleSceneManager::OnInterstitialShown() {
    StopWaitingForInterstitial();
    match::Publisher().InterstitialShown(kPlacement);
    RestartSceneForce();
}

engine::Routine SampleSceneManager::InterstitialTimeout() {
    // The provider reports nothing for an interstitial that fails to appear; the clock runs only
    // while none is on screen, so a player taking their time over an ad is never cut short.
    double quiet = 0.0;
    while (quiet < INTERSTITIAL_TIMEOUT) {
        co_await engine::WaitRealSeconds{kInterstitialPoll};
        quiet = match::Ads().InterstitialOnScreen() ? 0.0 : quiet + kInterstitialPoll;
    }
    engine::log::Warning(
        "SampleSceneManager: the interstitial did not close; starting the next "
        "match");
    _interstitialTimeout = {};
    StopWaitingForInterstitial();
    RestartSceneForce();
}

void SampleSceneManager::StopWaitingForInterstitial() {
    if (_interstitialSubscription)
        match::Ads().OnInterstitialShown.Unsubscribe(std::exchange(_interstitialSubscription, 0));
    if (_interstitialTimeout)
        StopRoutine(std::exchange(_interstitialTimeout, {}));
}

}  // namespace DefaultNamespace
