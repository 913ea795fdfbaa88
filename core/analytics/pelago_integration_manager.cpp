/*
 * Turns levels, attempts, ads, ratings, skin unlocks and store purchases into named events with a
 * parameter map, and passes them through Send to the analytics facade found in the GameManager
 * registry. Level results meet in LevelFinish, ad results in AdEvent and attempt results in
 * AttemptFinish, which add the shared parameters. Level times depend on call order: LevelStart
 * stores the start second and clears the paused seconds, OnApplicationPause adds to them, and the
 * finishing event reads both. Purchases arrive by a subscription made in Start and ended in
 * OnDestroy.
 */
#include "core/analytics/pelago_integration_manager.hpp"

#include <utility>

#include "core/analytics/analytics_manager.hpp"
#include "core/data/static/chest/chest_static_data.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/shop/shop_manager.hpp"
#include "core/utils/time_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/services/reachability.hpp"

namespace vinto::core::Managers::Integrations {
namespace {

// The three values of the "ad_type" parameter; AdEvent copies them into strings.
constexpr const char* kInterstitial = "interstitial";
constexpr const char* kRewarded = "rewarded";
constexpr const char* kBanner = "banner";

}  // namespace

std::uint32_t PelagoIntegrationManager::Now() const {
    return Utils::TimeUtils::EpochNow(GetEngine());
}

// Turns a zero-based index into the one-based number that is reported: 0 gives 1 and -1 gives 0.
// The sum is done unsigned because signed overflow is undefined; 2147483647 wraps to -2147483648.
std::int32_t PelagoIntegrationManager::Ordinal(int index) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(index) + 1u);
}

// Takes the map by value so that callers' temporaries are moved into the event. The facade is
// looked up on each call and used directly, so it must be registered before the first event.
void PelagoIntegrationManager::Send(const std::string& name, Params params) {
    GameManager::instance()->GetManager<Analytics::AnalyticsManager>()->SendEvent(
        Analytics::AnalyticsEvent{name, std::move(params)});
}

void PelagoIntegrationManager::Start() {
    auto* shop = GameManager::instance()->GetManager<Shop::ShopManager>();
    // The id is kept for OnDestroy. The handler captures this component, so the subscription must
    // not outlive it.
    _purchaseSubscription = shop->OnBuyCompleted().Subscribe(
        [this](const Data::Static::Chest::ChestStaticData& product) {
            PurchaseCompleted(product);
        });
}

void PelagoIntegrationManager::OnDestroy() {
    GameManager* registry = GameManager::instance();
    // An id of 0 is the field's initial value and means Start never subscribed. The registry and
    // the shop are checked too, because during shutdown either may be gone before this component.
    if (!_purchaseSubscription || !registry || !registry->HasManager<Shop::ShopManager>())
        return;
    if (auto* adapter = registry->GetManager<Shop::ShopManager>()->Purchase())
        adapter->OnBuyCompleted.Unsubscribe(_purchaseSubscription);
}

// Adds up the length of each pause: paused at 1000 and resumed at 1030 adds 30 seconds, and a
// second pause of 10 makes 40.
void PelagoIntegrationManager::OnApplicationPause(bool paused) {
    if (paused)
        _pauseStartTime = Now();
    else
        _pauseTime += Now() - _pauseStartTime;
}

// Played seconds since LevelStart. With a start at 5000, 30 paused seconds and a finish at 5100,
// the result is 70.
std::uint32_t PelagoIntegrationManager::LevelTime() const {
    return Now() - _currentLevelStartTime - _pauseTime;
}

// Levels -----------------------------------------------------------------------------------

void PelagoIntegrationManager::LevelStart(int levelIndex) {
    Send("level_start", {{"level", Ordinal(levelIndex)}});
    _currentLevelStartTime = Now();
    // Pauses of an earlier level must not shorten this level's time.
    _pauseTime = 0;
}

// Adds the outcome to the identifying parameters that the caller built. emplace leaves an existing
// key untouched, so a caller's map must not already hold "result", "time" or "progress".
void PelagoIntegrationManager::LevelFinish(Params params, const char* result, int progress) {
    params.emplace("result", std::string(result));
    params.emplace("time", LevelTime());
    params.emplace("progress", static_cast<std::int32_t>(progress));
    Send("level_finish", std::move(params));
}

// This short form reports a lost level with progress 0; the richer overload lets the caller pass
// the progress reached.
void PelagoIntegrationManager::LevelFail(int levelIndex, const std::string& skinName) {
    LevelFinish({{"level", Ordinal(levelIndex)}, {"skin_name", skinName}}, "lose", 0);
}

void PelagoIntegrationManager::LevelComplete(int levelIndex, const std::string& skinName) {
    LevelFinish({{"level", Ordinal(levelIndex)}, {"skin_name", skinName}}, "win", 100);
}

namespace {

// Builds the parameters shared by the start and finish events of the richer scheme, so both
// describe a level with the same keys. The level number arrives already one-based, and the flag is
// sent as 1 or 0.
PelagoIntegrationManager::Params LevelScheme(std::int32_t levelNumber, int attemptsCount,
                                             const std::string& levelName, bool isRandomLevel,
                                             int levelLoopIndex, bool previousAttemptWin) {
    PelagoIntegrationManager::Params params{
        {"level_number", levelNumber},
        {"level_name", levelName},
        {"level_count", static_cast<std::int32_t>(attemptsCount)},
        {"level_random", static_cast<std::int32_t>(isRandomLevel ? 1 : 0)},
        {"previous_result", std::string(previousAttemptWin ? "win" : "lose")},
    };
    // A negative loop index means no loop, and the key is then left out altogether. Index 0 is
    // sent as 1, added unsigned as in Ordinal.
    if (levelLoopIndex >= 0)
        params.emplace("level_loop",
                       static_cast<std::int32_t>(static_cast<std::uint32_t>(levelLoopIndex) + 1u));
    return params;
}

}  // namespace

// Sends the same event name as the short overload but with other keys ("level_number" instead of
// "level"). It restarts the level clock in the same way, so either overload can come before a
// finish.
void PelagoIntegrationManager::LevelStart(int levelIndex, int attemptsCount,
                                          const std::string& levelName, bool isRandomLevel,
                                          int levelLoopIndex, bool previousAttemptWin) {
    Send("level_start", LevelScheme(Ordinal(levelIndex), attemptsCount, levelName, isRandomLevel,
                                    levelLoopIndex, previousAttemptWin));
    _currentLevelStartTime = Now();
    _pauseTime = 0;
}

// The loop and previous-result arguments should match those given to LevelStart, since nothing is
// remembered between the two calls except the times.
void PelagoIntegrationManager::LevelFail(int levelIndex, int attemptsCount,
                                         const std::string& levelName, bool isRandomLevel,
                                         int levelLoopIndex, bool previousAttemptWin,
                                         int progress) {
    LevelFinish(LevelScheme(Ordinal(levelIndex), attemptsCount, levelName, isRandomLevel,
                            levelLoopIndex, previousAttemptWin),
                "lose", progress);
}

// A win is reported with a fixed progress of 100.
void PelagoIntegrationManager::LevelComplete(int levelIndex, int attemptsCount,
                                             const std::string& levelName, bool isRandomLevel,
                                             int levelLoopIndex, bool previousAttemptWin) {
    LevelFinish(LevelScheme(Ordinal(levelIndex), attemptsCount, levelName, isRandomLevel,
                            levelLoopIndex, previousAttemptWin),
                "win", 100);
}

// Ads --------------------------------------------------------------------------------------

void PelagoIntegrationManager::AdEvent(const std::string& name, const char* adType,
                                       const std::string& placement, const char* result) {
    // The network state is read when the event is sent, not when the ad was requested. Every state
    // other than NotReachable counts as connected.
    const auto reachability =
        GetEngine().GetSubsystem<engine::services::Reachability>().InternetReachability();
    const std::int32_t connection =
        reachability == engine::services::NetworkReachability::NotReachable ? 0 : 1;
    Send(name, {{"ad_type", std::string(adType)},
                {"placement", placement},
                {"result", std::string(result)},
                {"connection", connection}});
}

// Both availability outcomes share one event name; only "result" tells them apart.
void PelagoIntegrationManager::InterstitialAvailable(const std::string& placement) {
    AdEvent("video_ads_available", kInterstitial, placement, "success");
}

void PelagoIntegrationManager::InterstitialNotAvailable(const std::string& placement) {
    AdEvent("video_ads_available", kInterstitial, placement, "not_available");
}

void PelagoIntegrationManager::InterstitialShow(const std::string& placement) {
    AdEvent("video_ads_started", kInterstitial, placement, "start");
}

// Watching and clicking share the name "video_ads_watch", so a count of views has to filter on
// "result".
void PelagoIntegrationManager::InterstitialShown(const std::string& placement) {
    AdEvent("video_ads_watch", kInterstitial, placement, "watched");
}

void PelagoIntegrationManager::InterstitialClicked(const std::string& placement) {
    AdEvent("video_ads_watch", kInterstitial, placement, "clicked");
}

void PelagoIntegrationManager::BannerShown() {
    AdEvent("video_ads_watch", kBanner, "pre_level", "watched");
}

// The rewarded events mirror the interstitial ones; only "ad_type" differs.
void PelagoIntegrationManager::RewardedAvailable(const std::string& placement) {
    AdEvent("video_ads_available", kRewarded, placement, "success");
}

void PelagoIntegrationManager::RewardedNotAvailable(const std::string& placement) {
    AdEvent("video_ads_available", kRewarded, placement, "not_available");
}

void PelagoIntegrationManager::RewardedShow(const std::string& placement) {
    AdEvent("video_ads_started", kRewarded, placement, "start");
}

void PelagoIntegrationManager::RewardedShown(const std::string& placement) {
    AdEvent("video_ads_watch", kRewarded, placement, "watched");
}

void PelagoIntegrationManager::RewardedClicked(const std::string& placement) {
    AdEvent("video_ads_watch", kRewarded, placement, "clicked");
}

// Others -----------------------------------------------------------------------------------

void PelagoIntegrationManager::RateUsResult(const std::string& showReason, int rateResult) {
    // The rating is passed on as given, without a range check.
    Send("rate_us",
         {{"show_reason", showReason}, {"rate_result", static_cast<std::int32_t>(rateResult)}});
}

void PelagoIntegrationManager::SkinUnlock(const std::string& skinType, const std::string& skinName,
                                          const std::string& unlockType) {
    // The three strings go out unchanged, so their spelling is up to the caller.
    Send("skin_unlock",
         {{"skin_type", skinType}, {"skin_name", skinName}, {"unlock_type", unlockType}});
}

void PelagoIntegrationManager::PurchaseCompleted(
    const Data::Static::Chest::ChestStaticData& product) {
    auto* shop = GameManager::instance()->GetManager<Shop::ShopManager>();
    const std::string& ident = product.Ident;
    const auto dot = ident.rfind('.');
    // The type is the part after the last dot: "shop.coins.pack1" gives "pack1". An identifier
    // without a dot is used whole, and one ending in a dot gives an empty type.
    const std::string inappType = dot == std::string::npos ? ident : ident.substr(dot + 1);
    // Currency and price are asked of the shop at this moment. The price is narrowed to float,
    // which keeps about seven significant digits.
    Send("payment_succeed", {{"inapp_id", ident},
                             {"currency", shop->GetProductCurrency(product)},
                             {"price", static_cast<float>(shop->GetProductPrice(product))},
                             {"inapp_type", inappType}});
}

// Attempts ---------------------------------------------------------------------------------

void ExtendedPelagoIntegrationManager::AttemptStart(int attemptIndex) {
    Send("attempt_start", {{"attempt", Ordinal(attemptIndex)}});
    // This is the derived class's own field, which hides the base field of the same name. Starting
    // an attempt therefore leaves the level's clock alone.
    _currentLevelStartTime = Now();
}

void ExtendedPelagoIntegrationManager::AttemptFinish(int attemptIndex, const std::string& skinName,
                                                     const char* result, int progress) {
    // An attempt started at 200 and finished at 245 reports 45, even if 30 of those seconds were
    // spent paused.
    Send("attempt_finish", {{"attempt", Ordinal(attemptIndex)},
                            {"result", std::string(result)},
                            {"time", static_cast<std::uint32_t>(Now() - _currentLevelStartTime)},
                            {"skin_name", skinName},
                            {"progress", static_cast<std::int32_t>(progress)}});
}

void ExtendedPelagoIntegrationManager::AttemptFail(int attemptIndex, const std::string& skinName) {
    AttemptFinish(attemptIndex, skinName, "loose", 0);
}

// The progress is fixed by the outcome: 100 here, 0 in AttemptFail.
void ExtendedPelagoIntegrationManager::AttemptComplete(int attemptIndex,
                                                       const std::string& skinName) {
    AttemptFinish(attemptIndex, skinName, "win", 100);
}

}  // namespace vinto::core::Managers::Integrations
