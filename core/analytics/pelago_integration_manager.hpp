#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/analytics/analytics_event.hpp"
#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Data::Static::Chest {
class ChestStaticData;
}

namespace vinto::core::Managers::Integrations {

/// Builds the publisher's analytics events (names, parameter keys and value types of its
/// scheme) and sends them through the analytics facade. Level times are wall-clock epoch seconds
/// of the engine minus the time the application spent paused, in unsigned 32-bit arithmetic.
/// Every ad event carries "connection": 1 while the engine reports a network, else 0. At its
/// first frame it follows the store adapter's completed purchases, so the shop must have set
/// its adapter up before (it is registered earlier). Main thread only.
class PelagoIntegrationManager : public engine::Component, public IBaseManager {
  public:
    using Params = std::unordered_map<std::string, Analytics::AnalyticsValue>;

    // Levels -------------------------------------------------------------------------------
    void LevelStart(int levelIndex);
    void LevelFail(int levelIndex, const std::string& skinName);
    void LevelComplete(int levelIndex, const std::string& skinName);
    /// The richer level scheme (not used by this game).
    void LevelStart(int levelIndex, int attemptsCount, const std::string& levelName,
                    bool isRandomLevel, int levelLoopIndex, bool previousAttemptWin);
    void LevelFail(int levelIndex, int attemptsCount, const std::string& levelName,
                   bool isRandomLevel, int levelLoopIndex, bool previousAttemptWin, int progress);
    void LevelComplete(int levelIndex, int attemptsCount, const std::string& levelName,
                       bool isRandomLevel, int levelLoopIndex, bool previousAttemptWin);

    // Ads ----------------------------------------------------------------------------------
    void InterstitialAvailable(const std::string& placement);
    void InterstitialNotAvailable(const std::string& placement);
    void InterstitialShow(const std::string& placement);
    void InterstitialShown(const std::string& placement);
    void InterstitialClicked(const std::string& placement);
    /// Always reported with the placement "pre_level".
    void BannerShown();
    void RewardedAvailable(const std::string& placement);
    void RewardedNotAvailable(const std::string& placement);
    void RewardedShow(const std::string& placement);
    void RewardedShown(const std::string& placement);
    void RewardedClicked(const std::string& placement);

    // Others -------------------------------------------------------------------------------
    void RateUsResult(const std::string& showReason, int rateResult);
    void SkinUnlock(const std::string& skinType, const std::string& skinName,
                    const std::string& unlockType);
    /// "payment_succeed" for a completed store purchase.
    void PurchaseCompleted(const Data::Static::Chest::ChestStaticData& product);

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

  protected:
    /// Hands the event to the analytics facade.
    void Send(const std::string& name, Params params);
    [[nodiscard]] std::uint32_t Now() const;
    /// `index` + 1 as a signed 32-bit value (wrapping, never overflowing).
    [[nodiscard]] static std::int32_t Ordinal(int index);

  private:
    void AdEvent(const std::string& name, const char* adType, const std::string& placement,
                 const char* result);
    [[nodiscard]] std::uint32_t LevelTime() const;
    void LevelFinish(Params params, const char* result, int progress);

    std::uint32_t _currentLevelStartTime = 0;
    std::uint32_t _pauseTime = 0;
    std::uint32_t _pauseStartTime = 0;
    engine::SubscriptionId _purchaseSubscription = 0;
};

/// Adds this game's attempt events. An attempt's time is plain wall time since AttemptStart
/// (pauses included), kept apart from the level's start time.
class ExtendedPelagoIntegrationManager : public PelagoIntegrationManager {
  public:
    void AttemptStart(int attemptIndex);
    /// "result" is "loose" (sic, the publisher's value), unlike the level's "lose".
    void AttemptFail(int attemptIndex, const std::string& skinName);
    void AttemptComplete(int attemptIndex, const std::string& skinName);

  private:
    void AttemptFinish(int attemptIndex, const std::string& skinName, const char* result,
                       int progress);

    std::uint32_t _currentLevelStartTime = 0;  // of the attempt
};

}  // namespace vinto::core::Managers::Integrations
