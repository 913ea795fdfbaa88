/*
 * Moves three slots (interstitial, rewarded video, banner) through idle, loading and loaded, and
 * puts placeholder UI on screen in place of real ads. StartLoad stamps a slot with the real time
 * its load ends, AfterUpdate compares that stamp with the clock each frame, and FinishLoad settles
 * the result. A shown full-screen ad lives in _showing until Close, which hands its slot to
 * Consumed for the next load. Receivers are called only from AfterUpdate, which drains the queue
 * filled by Post, so a call such as Show returns before its callbacks run.
 */
#include "engine/services/ad_network.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/services/internal/ad_placeholders.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace engine::services {
namespace {

// "Reward in 3 seconds": counted in the language shown, or the engine's own English.
std::string Countdown(const Engine& engine, std::string_view key, const char* english,
                      int seconds) {
    // Both the subsystem and the key may be absent. The fallback then appends the bare number, so
    // "Reward in " with 3 gives "Reward in 3".
    const auto* translations = engine.FindSubsystem<i18n::Translations>();
    if (translations && translations->Knows(key))
        return translations->Counted(key, seconds);
    return english + std::to_string(seconds);
}

// A load that fails still takes a moment, as a real network's would.
constexpr double kFailedLoadSeconds = 0.5;
constexpr int kBannerHeight = 50;

// Compares whole values rather than testing bits, so a combined mask such as BANNER | BANNER_TOP
// (20) is not a banner type here.
bool IsBannerType(int adType) {
    return adType == AdTypes::BANNER || adType == AdTypes::BANNER_BOTTOM ||
           adType == AdTypes::BANNER_TOP;
}

}  // namespace

std::optional<AdFillSetting> ParseAdFill(std::string_view text) {
    if (text == "always")
        return AdFillSetting{AdFill::Always};
    if (text == "never")
        return AdFillSetting{AdFill::Never};
    // A bare "delay" keeps the default delaySeconds of AdFillSetting, 3 seconds.
    if (text == "delay")
        return AdFillSetting{AdFill::Delayed};
    constexpr std::string_view prefix = "delay:";
    if (!text.starts_with(prefix))
        return std::nullopt;
    // strtod needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string number(text.substr(prefix.size()));
    char* end = nullptr;
    const double seconds = std::strtod(number.c_str(), &end);
    // The whole rest must be a number: "delay:1.5" passes, while "delay:" and "delay:2x" do not.
    // strtod also accepts "inf" and "nan", so the finite check is needed to keep out a load that
    // would never end.
    if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(seconds) ||
        seconds < 0)
        return std::nullopt;
    return AdFillSetting{AdFill::Delayed, seconds};
}

std::string ToString(const AdFillSetting& setting) {
    switch (setting.fill) {
        case AdFill::Always:
            return "always";
        case AdFill::Never:
            return "never";
        case AdFill::Delayed:
            break;
    }
    // to_string writes six decimals. 2.5 becomes "2.500000" and is cut to "2.5"; 10 becomes
    // "10.000000", then "10.", then "10". The decimal point stops the trimming before it reaches
    // zeros of the whole part. Delays finer than a microsecond are rounded away.
    std::string seconds = std::to_string(setting.delaySeconds);
    seconds.erase(seconds.find_last_not_of('0') + 1);
    if (seconds.ends_with('.'))
        seconds.pop_back();
    return "delay:" + seconds;
}

// Exists only while a full-screen ad is up, so a non-null _showing is itself the "ad on screen"
// flag. For a video, closable turns true only at its end and serves the automatic close; CanClose
// lets the player out earlier.
struct AdNetwork::Showing {
    int type = AdTypes::NONE;
    double startedAt = 0;
    double closableAt = 0;  // interstitial: end of the countdown; video: end of the video
    bool closable = false;
    bool finished = false;  // video ran to its end
    internal::FullScreenPlaceholder parts;
};

AdNetwork::AdNetwork(Engine& engine) : _engine(engine) {}

// Defined here, where Showing is complete, because the unique_ptr to it cannot be destroyed with
// only the header's forward declaration.
AdNetwork::~AdNetwork() = default;

double AdNetwork::Now() const {
    return _engine.GetTime().realtimeSinceStartup;
}

// Falls back to the banner slot for any other code, so callers check the type first. FindSlot is
// the variant that answers nullptr for unknown codes and combined masks.
AdNetwork::Slot& AdNetwork::SlotOf(int adType) {
    if (adType == AdTypes::INTERSTITIAL)
        return _interstitial;
    if (adType == AdTypes::REWARDED_VIDEO)
        return _rewarded;
    return _banner;
}

const AdNetwork::Slot* AdNetwork::FindSlot(int adType) const {
    if (adType == AdTypes::INTERSTITIAL)
        return &_interstitial;
    if (adType == AdTypes::REWARDED_VIDEO)
        return &_rewarded;
    if (IsBannerType(adType))
        return &_banner;
    return nullptr;
}

void AdNetwork::SetTriggerOnLoadedOnPrecache(int adTypes, bool value) {
    if ((adTypes & AdTypes::BANNER) == AdTypes::BANNER)
        _bannerOnPrecache = value;
}

void AdNetwork::Initialize(const std::string& appKey, int adTypes) {
    if (appKey.empty()) {
        log::Warning("AdNetwork: no application key, so no ads");
        return;
    }
    _initialized = true;
    // A type counts as requested only when all its bits are in the mask. INTERSTITIAL is 3, so a
    // mask of 1 does not select it, and the banner slot answers to BANNER (4), not to the position
    // codes 8 and 16. Types enabled by an earlier call stay enabled.
    for (Slot* slot : {&_interstitial, &_rewarded, &_banner})
        if ((adTypes & slot->type) == slot->type)
            slot->enabled = true;
    log::Debug("AdNetwork: initialised (fill " + ToString(_settings.fill) +
               (_testing ? ", test mode)" : ")"));
    // Automatic caching may be switched on before initialisation; the setting waits in the slot
    // and its first load starts here.
    for (Slot* slot : {&_interstitial, &_rewarded, &_banner})
        if (slot->enabled && slot->autoCache)
            StartLoad(*slot);
}

bool AdNetwork::IsInitialized(int adType) const {
    const Slot* slot = FindSlot(adType);
    return _initialized && slot && slot->enabled;
}

void AdNetwork::SetAutoCache(int adTypes, bool autoCache) {
    for (Slot* slot : {&_interstitial, &_rewarded, &_banner}) {
        if ((adTypes & slot->type) != slot->type)
            continue;
        slot->autoCache = autoCache;
        // The Idle test keeps a load in progress from starting over and a loaded ad from being
        // replaced.
        if (autoCache && _initialized && slot->enabled && slot->state == LoadState::Idle)
            StartLoad(*slot);
    }
}

void AdNetwork::Cache(int adTypes) {
    for (Slot* slot : {&_interstitial, &_rewarded, &_banner})
        if ((adTypes & slot->type) == slot->type && _initialized && slot->enabled &&
            slot->state == LoadState::Idle)
            StartLoad(*slot);
}

bool AdNetwork::IsLoaded(int adType) const {
    const Slot* slot = FindSlot(adType);
    return slot && slot->state == LoadState::Loaded;
}

bool AdNetwork::CanShow(int adType) const {
    if (!IsInitialized(adType) || !IsLoaded(adType))
        return false;
    // Banners can share the screen with a full-screen ad, but two full-screen ads cannot overlap
    // because there is a single _showing.
    return IsBannerType(adType) || !_showing;
}

// Fixes the outcome and end time at the start, so a later SetFill leaves this load alone. Always
// finishes within this call: the slot is Loaded on return, though its callback still waits in the
// queue. With Delayed at 3 seconds, a load started at 20.0 ends in the first AfterUpdate at or
// after 23.0.
void AdNetwork::StartLoad(Slot& slot) {
    slot.state = LoadState::Loading;
    // Cancels a pending retry, since this load takes its place.
    slot.retryAt = -1.0;
    switch (_settings.fill.fill) {
        case AdFill::Always:
            slot.succeeds = true;
            FinishLoad(slot);
            return;
        case AdFill::Delayed:
            slot.succeeds = true;
            slot.readyAt = Now() + _settings.fill.delaySeconds;
            return;
        case AdFill::Never:
            slot.succeeds = false;
            slot.readyAt = Now() + kFailedLoadSeconds;
            return;
    }
}

void AdNetwork::FinishLoad(Slot& slot) {
    if (!slot.succeeds) {
        // Automatic caching keeps trying, as the SDK does; each attempt reports its failure.
        slot.state = LoadState::Idle;
        // With Never and the default settings, a load started at 10.0 fails at about 10.5 and
        // starts again at about 15.5. Without automatic caching, -1 leaves the slot idle until
        // something asks for a load.
        slot.retryAt = slot.autoCache ? Now() + _settings.retrySeconds : -1.0;
        if (slot.type == AdTypes::INTERSTITIAL)
            Post([this] {
                // The receiver is looked up when the callback runs, not when it is posted. One
                // unregistered in between is skipped, and one registered in between gets the call.
                if (_interstitialCb)
                    _interstitialCb->onInterstitialFailedToLoad();
            });
        else if (slot.type == AdTypes::REWARDED_VIDEO)
            Post([this] {
                if (_rewardedCb)
                    _rewardedCb->onRewardedVideoFailedToLoad();
            });
        else
            Post([this] {
                if (_bannerCb)
                    _bannerCb->onBannerFailedToLoad();
            });
        return;
    }
    slot.state = LoadState::Loaded;
    if (slot.type == AdTypes::INTERSTITIAL) {
        Post([this] {
            if (_interstitialCb)
                _interstitialCb->onInterstitialLoaded(false);
        });
    } else if (slot.type == AdTypes::REWARDED_VIDEO) {
        Post([this] {
            if (_rewardedCb)
                _rewardedCb->onRewardedVideoLoaded(false);
        });
    } else {
        Post([this] {
            if (_bannerCb)
                _bannerCb->onBannerLoaded(kBannerHeight, false);
        });
        // A banner asked for before it had loaded appears now. Hide clears the request, so a load
        // that ends afterwards stays off screen.
        if (_bannerRequested != AdTypes::NONE)
            ShowBannerNow();
    }
}

// With the Always fill and automatic caching the slot is Loaded again on return, so callers post
// their own callbacks first.
void AdNetwork::Consumed(Slot& slot) {
    slot.state = LoadState::Idle;
    if (slot.autoCache)
        StartLoad(slot);
}

bool AdNetwork::Show(int adType) {
    if (IsBannerType(adType)) {
        if (!IsInitialized(AdTypes::BANNER))
            return false;
        // Plain BANNER means the bottom edge. The request is stored before any load starts,
        // because StartLoad may finish at once and FinishLoad reads it to decide whether to show
        // the strip.
        _bannerRequested =
            adType == AdTypes::BANNER_TOP ? AdTypes::BANNER_TOP : AdTypes::BANNER_BOTTOM;
        if (_banner.state == LoadState::Loaded)
            ShowBannerNow();
        else if (_banner.state == LoadState::Idle)
            StartLoad(_banner);  // shown as soon as it has loaded
        return true;
    }
    if (adType != AdTypes::INTERSTITIAL && adType != AdTypes::REWARDED_VIDEO)
        return false;
    if (!CanShow(adType))
        return false;
    ShowFullScreen(SlotOf(adType));
    return true;
}

void AdNetwork::ShowFullScreen(Slot& slot) {
    const bool video = slot.type == AdTypes::REWARDED_VIDEO;
    slot.state = LoadState::Idle;  // the shown ad is used up; the next one loads at close
    _showing = std::make_unique<Showing>();
    _showing->type = slot.type;
    _showing->startedAt = Now();
    _showing->closableAt =
        Now() + (video ? _settings.rewardedLength : _settings.interstitialCountdown);
    _showing->parts =
        internal::BuildFullScreenPlaceholder(_engine, video, _testing, [this] { Close(); });
    // Sets the status text and progress at once instead of leaving them as built until the next
    // AfterUpdate.
    UpdateShowing(Now());
    if (video)
        Post([this] {
            if (_rewardedCb)
                _rewardedCb->onRewardedVideoShown();
        });
    else
        Post([this] {
            if (_interstitialCb)
                _interstitialCb->onInterstitialShown();
        });
}

void AdNetwork::ShowBannerNow() {
    const bool top = _bannerRequested == AdTypes::BANNER_TOP;
    // The old strip goes even when the edge is unchanged, so repeated Show calls never stack
    // strips; each one posts onBannerShown again.
    if (Object* strip = _bannerStrip.Get()) {
        _engine.DestroyImmediate(*strip);  // moved: rebuilt at the new edge
    }
    _bannerStrip = internal::BuildBannerStrip(_engine, top, _testing);
    Post([this] {
        if (_bannerCb)
            _bannerCb->onBannerShown();
    });
}

void AdNetwork::Hide(int adType) {
    if (!IsBannerType(adType))
        return;
    _bannerRequested = AdTypes::NONE;
    if (Object* strip = _bannerStrip.Get())
        _engine.DestroyImmediate(*strip);
    _bannerStrip = nullptr;
}

void AdNetwork::Destroy(int adType) {
    if (!IsBannerType(adType))
        return;
    // Hiding first clears the request; otherwise a reload that finishes immediately inside
    // Consumed would put the banner straight back on screen. A banner still loading is left to
    // finish unseen.
    Hide(adType);
    if (_banner.state == LoadState::Loaded)
        Consumed(_banner);
}

int AdNetwork::ShowingAd() const {
    return _showing ? _showing->type : AdTypes::NONE;
}

bool AdNetwork::CanClose() const {
    return _showing && (_showing->type == AdTypes::REWARDED_VIDEO || _showing->closable);
}

bool AdNetwork::Close() {
    if (!CanClose())
        return false;
    // Taking the ad out of _showing first makes ShowingAd report NONE and a second Close return
    // false from here on. The object is freed when this function returns.
    std::unique_ptr<Showing> closing = std::move(_showing);
    if (Object* root = closing->parts.root.Get()) {
        // Hides the placeholder at once, since Destroy does not remove it on the spot.
        root->SetActive(false);
        _engine.Destroy(*root);  // the close button's own click may still be running
    }
    if (closing->type == AdTypes::REWARDED_VIDEO) {
        const bool finished = closing->finished;
        Post([this, finished] {
            if (_rewardedCb)
                _rewardedCb->onRewardedVideoClosed(finished);
        });
        // Comes after the post above so that receivers hear "closed" before the "loaded" of the
        // next ad.
        Consumed(_rewarded);
    } else {
        Post([this] {
            if (_interstitialCb)
                _interstitialCb->onInterstitialClosed();
        });
        Consumed(_interstitial);
    }
    return true;
}

double AdNetwork::VideoProgress() const {
    if (!_showing || _showing->type != AdTypes::REWARDED_VIDEO)
        return 0.0;
    // A video of zero length counts as complete, which also avoids dividing by zero. Otherwise, a
    // 15-second video started at 100 gives 0.4 at 106.
    const double length = _showing->closableAt - _showing->startedAt;
    if (length <= 0)
        return 1.0;
    return std::clamp((Now() - _showing->startedAt) / length, 0.0, 1.0);
}

int AdNetwork::BannerOnScreen() const {
    return _bannerStrip.Get() ? _bannerRequested : AdTypes::NONE;
}

Object* AdNetwork::Placeholder() const {
    return _showing ? _showing->parts.root.Get() : nullptr;
}

Object* AdNetwork::BannerStrip() const {
    return _bannerStrip.Get();
}

void AdNetwork::UpdateShowing(double now) {
    Showing& s = *_showing;
    auto& parts = s.parts;
    if (s.type == AdTypes::REWARDED_VIDEO) {
        const double progress = VideoProgress();
        if (ui::Image* fill = parts.progressFill.Get())
            fill->fillAmount = static_cast<float>(progress);
        // The finished flag makes this step run once per video, so the reward is posted once. A
        // video closed earlier never gets here and reports onRewardedVideoClosed(false).
        if (!s.finished && now >= s.closableAt) {
            s.finished = true;
            s.closable = true;
            if (ui::Text* label = parts.closeLabel.Get())
                label->SetText(i18n::EngineText(_engine, "Ads.Close", "Close"));
            if (ui::Button* close = parts.closeButton.Get())
                close->wayOn = true;
            Post([this] {
                if (_rewardedCb)
                    _rewardedCb->onRewardedVideoFinished(1.0, "reward");
            });
        }
        if (ui::Text* status = parts.status.Get()) {
            // Rounds up so the count reads 1 until time is really over: 2.1 seconds left shows 3.
            // The lower bound of 0 covers frames after the end.
            const int left = static_cast<int>(std::ceil(std::max(0.0, s.closableAt - now)));
            status->SetText(s.finished
                                ? i18n::EngineText(_engine, "Ads.RewardEarned", "Reward earned")
                                : Countdown(_engine, "Ads.RewardIn", "Reward in ", left));
        }
    } else {
        if (!s.closable && now >= s.closableAt) {
            s.closable = true;
            if (ui::Button* close = parts.closeButton.Get())
                close->GetGameObject().SetActive(true);
        }
        if (ui::Text* status = parts.status.Get()) {
            const int left = static_cast<int>(std::ceil(std::max(0.0, s.closableAt - now)));
            status->SetText(s.closable ? "" : Countdown(_engine, "Ads.CloseIn", "Close in ", left));
        }
    }
    // Must stay last, because Close frees the Showing that s and parts refer to. A 15-second video
    // with autoCloseAfter 2 closes at 17 seconds; a negative setting turns this off.
    if (s.closable && _settings.autoCloseAfter >= 0 &&
        now >= s.closableAt + _settings.autoCloseAfter)
        Close();
}

void AdNetwork::Post(std::function<void()> callback) {
    _posted.push_back(std::move(callback));
}

void AdNetwork::AfterUpdate() {
    const double now = Now();
    // One step per slot per frame: a load that fails here is retried in a later frame at the
    // earliest, even with a retry delay of 0.
    for (Slot* slot : {&_interstitial, &_rewarded, &_banner})
        if (slot->state == LoadState::Loading && now >= slot->readyAt)
            FinishLoad(*slot);
        else if (slot->state == LoadState::Idle && slot->retryAt >= 0 && now >= slot->retryAt)
            StartLoad(*slot);
    if (_showing)
        UpdateShowing(now);
    // Callbacks may show or close ads, which posts more: those run in the next frame.
    std::vector<std::function<void()>> due;
    // Swapping empties _posted before the loop, so a callback that posts does not grow the vector
    // being iterated.
    due.swap(_posted);
    for (auto& callback : due) {
        // Caught one by one so a throwing receiver does not cost the others their callbacks. Only
        // exceptions derived from std::exception are held back.
        try {
            callback();
        } catch (const std::exception& e) {
            log::Error(std::string("AdNetwork: a callback failed: ") + e.what());
        }
    }
}

}  // namespace engine::services
