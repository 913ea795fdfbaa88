#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/subsystem.hpp"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace engine::services {

/// The ad-type codes of the mediation SDK the game was written against; they combine as a mask.
struct AdTypes {
    static constexpr int NONE = 0;
    static constexpr int INTERSTITIAL = 3;
    static constexpr int BANNER = 4;
    static constexpr int BANNER_BOTTOM = 8;
    static constexpr int BANNER_TOP = 16;
    static constexpr int REWARDED_VIDEO = 128;
};

/// How the simulated network fills ad requests.
enum class AdFill {
    Always,   ///< every ad is ready as soon as it is requested
    Delayed,  ///< an ad is ready `delaySeconds` of real time after it was requested
    Never,    ///< no ad ever loads (each attempt reports a failed load)
};

struct AdFillSetting {
    AdFill fill = AdFill::Always;
    double delaySeconds = 3.0;
};

/// Reads "always", "never", "delay" or "delay:<seconds>"; none for anything else.
[[nodiscard]] std::optional<AdFillSetting> ParseAdFill(std::string_view text);
/// The text ParseAdFill reads back.
[[nodiscard]] std::string ToString(const AdFillSetting& setting);

/// Callback receivers, as the SDK defines them (its lower-case names keep them apart from the
/// events of the classes that receive them). Every callback runs on the main thread, from the
/// frame loop, never inside the SDK call that caused it.
class InterstitialCallbacks {
  public:
    virtual ~InterstitialCallbacks() = default;
    virtual void onInterstitialLoaded(bool isPrecache) = 0;
    virtual void onInterstitialFailedToLoad() = 0;
    virtual void onInterstitialShowFailed() = 0;
    virtual void onInterstitialShown() = 0;
    virtual void onInterstitialClosed() = 0;
    virtual void onInterstitialClicked() = 0;
    virtual void onInterstitialExpired() = 0;
};

class RewardedVideoCallbacks {
  public:
    virtual ~RewardedVideoCallbacks() = default;
    virtual void onRewardedVideoLoaded(bool isPrecache) = 0;
    virtual void onRewardedVideoFailedToLoad() = 0;
    virtual void onRewardedVideoShowFailed() = 0;
    virtual void onRewardedVideoShown() = 0;
    virtual void onRewardedVideoFinished(double amount, const std::string& name) = 0;
    /// `finished`: the video ran to its end before the player closed it.
    virtual void onRewardedVideoClosed(bool finished) = 0;
    virtual void onRewardedVideoExpired() = 0;
    virtual void onRewardedVideoClicked() = 0;
};

class BannerCallbacks {
  public:
    virtual ~BannerCallbacks() = default;
    virtual void onBannerLoaded(int height, bool isPrecache) = 0;
    virtual void onBannerFailedToLoad() = 0;
    virtual void onBannerShown() = 0;
    virtual void onBannerClicked() = 0;
    virtual void onBannerExpired() = 0;
};

/// A local ad network with the calls and callbacks of the mediation SDK, so every ad flow of the
/// game can be seen and tested on a desktop. Interstitials show a full-screen placeholder whose
/// close button appears after a countdown; rewarded videos a placeholder "video" with a progress
/// bar that counts as finished only when it ran to the end; banners a strip at the bottom or the
/// top. Ads load as the fill setting says; timers run on real time. Placeholders are UI objects
/// that survive scene loads, drawn above everything. Callback receivers are not owned: whoever
/// registers one must unregister it (pass nullptr) before it dies. Main thread only.
class AdNetwork : public Subsystem {
  public:
    struct Settings {
        AdFillSetting fill;
        double interstitialCountdown = 5.0;  ///< seconds before the close button appears
        double rewardedLength = 15.0;        ///< seconds the placeholder video runs
        double retrySeconds = 5.0;           ///< between failed loads with automatic caching
        /// Seconds after an ad may be closed (countdown over, video finished) at which it closes
        /// itself, for unattended runs; negative waits for the player.
        double autoCloseAfter = -1.0;
    };

    explicit AdNetwork(Engine& engine);
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    [[nodiscard]] Settings& GetSettings() { return _settings; }
    /// Applies to loads started from now on.
    void SetFill(AdFillSetting fill) { _settings.fill = fill; }

    // SDK calls ---------------------------------------------------------------------------
    void DisableLocationPermissionCheck() { _locationCheck = false; }
    void MuteVideosIfCallsMuted(bool value) { _muteVideos = value; }
    void SetTesting(bool value) { _testing = value; }
    /// Banners (type BANNER) report "loaded" also for precached ads.
    void SetTriggerOnLoadedOnPrecache(int adTypes, bool value);
    /// Starts the SDK for the types in the mask. An empty key is refused (logged): no ads.
    void Initialize(const std::string& appKey, int adTypes);
    [[nodiscard]] bool IsInitialized(int adType) const;
    /// With automatic caching a type loads again after every show and after failed loads.
    void SetAutoCache(int adTypes, bool autoCache);
    /// Starts loading the types in the mask that are neither loaded nor loading.
    void Cache(int adTypes);
    [[nodiscard]] bool IsLoaded(int adType) const;
    /// Initialised, loaded, and (for full-screen types) no full-screen ad on screen.
    [[nodiscard]] bool CanShow(int adType) const;
    /// Shows an ad of the type; banners (BANNER_BOTTOM, BANNER_TOP) wait on screen for their
    /// load. False when the ad cannot be shown now.
    bool Show(int adType);
    /// Takes the banner off screen (it stays loaded).
    void Hide(int adType);
    /// Drops the loaded banner (loads again with automatic caching).
    void Destroy(int adType);
    void SetInterstitialCallbacks(InterstitialCallbacks* callbacks) { _interstitialCb = callbacks; }
    void SetRewardedVideoCallbacks(RewardedVideoCallbacks* callbacks) { _rewardedCb = callbacks; }
    void SetBannerCallbacks(BannerCallbacks* callbacks) { _bannerCb = callbacks; }

    // What a player or a test sees ---------------------------------------------------------
    /// The full-screen type on screen (INTERSTITIAL or REWARDED_VIDEO), or NONE.
    [[nodiscard]] int ShowingAd() const;
    /// Whether the close button of the full-screen ad is there (a video can always be closed).
    [[nodiscard]] bool CanClose() const;
    /// What the close button does: closes the full-screen ad if it can be closed now.
    bool Close();
    /// The video's progress, 0 ... 1 (0 without a video on screen).
    [[nodiscard]] double VideoProgress() const;
    /// The banner position on screen (BANNER_BOTTOM, BANNER_TOP) or NONE.
    [[nodiscard]] int BannerOnScreen() const;
    /// The placeholder object on screen, or nullptr.
    [[nodiscard]] Object* Placeholder() const;
    [[nodiscard]] Object* BannerStrip() const;
    [[nodiscard]] bool Testing() const { return _testing; }

    void AfterUpdate() override;

  private:
    enum class LoadState { Idle, Loading, Loaded };
    struct Slot {
        int type = AdTypes::NONE;
        bool enabled = false;  // in the initialised mask
        bool autoCache = false;
        LoadState state = LoadState::Idle;
        double readyAt = 0;  // real time a load ends
        bool succeeds = true;
        double retryAt = -1.0;  // real time of the next attempt after a failed load; -1: none
    };
    struct Showing;

    Slot& SlotOf(int adType);
    const Slot* FindSlot(int adType) const;
    void StartLoad(Slot& slot);
    void FinishLoad(Slot& slot);
    void Consumed(Slot& slot);
    void ShowFullScreen(Slot& slot);
    void ShowBannerNow();
    void CloseFullScreen();
    void UpdateShowing(double now);
    void Post(std::function<void()> callback);
    [[nodiscard]] double Now() const;

    Engine& _engine;
    Settings _settings;
    bool _initialized = false;
    bool _locationCheck = true;
    bool _muteVideos = false;
    bool _testing = false;
    bool _bannerOnPrecache = false;
    Slot _interstitial{AdTypes::INTERSTITIAL};
    Slot _rewarded{AdTypes::REWARDED_VIDEO};
    Slot _banner{AdTypes::BANNER};
    int _bannerRequested = AdTypes::NONE;  // position asked for by Show()
    Ref<Object> _bannerStrip;
    std::unique_ptr<Showing> _showing;
    InterstitialCallbacks* _interstitialCb = nullptr;
    RewardedVideoCallbacks* _rewardedCb = nullptr;
    BannerCallbacks* _bannerCb = nullptr;
    std::vector<std::function<void()>> _posted;
};

}  // namespace engine::services
