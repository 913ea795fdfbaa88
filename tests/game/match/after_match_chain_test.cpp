/*
 * Checks what happens between the end of one match and the start of the next. A test sets the
 * attempt count, the clock and the ad state, calls RestartScene on the director, and then looks at
 * which window opened, which ad events the spy recorded and whether the scene was loaded again.
 * The chain may halt at an offer, a rating window or an interstitial; otherwise it goes straight
 * on to the reload. Recorded events pile up, so tests that restart repeatedly clear them before
 * the restart whose events they compare.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ads/base_ads_manager.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/services/ad_network.hpp"
#include "game/economy/rate_us_show_time_constants.hpp"
#include "game/ui/offer_window.hpp"
#include "game/ui/rate_us_window.hpp"
#include "tests/game/match/match_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Ui::OfferWindow;
using vinto::game::Ui::RateUsWindow;

// These four are compared with the recorded events as whole strings, so a changed field or a
// different field order fails the tests.
const std::string kNotAvailable =
    "video_ads_available ad_type=interstitial result=not_available placement=pre_level";
const std::string kAvailable =
    "video_ads_available ad_type=interstitial result=success placement=pre_level";
const std::string kStarted =
    "video_ads_started ad_type=interstitial result=start placement=pre_level";
const std::string kWatched =
    "video_ads_watch ad_type=interstitial result=watched placement=pre_level";

/// An ad provider that takes interstitial requests and never shows anything (nor says so).
class SilentAds : public vinto::core::Managers::Ads::BaseAdsManager {
  public:
    // Saying yes here gets the request sent to this provider, which then counts it and leaves the
    // director without any closing signal.
    bool CanShowInterstitial() override { return true; }
    void ShowInterstitial() override { ++asked; }
    int asked = 0;
};

class AfterMatchChainTest : public MatchTest {
  protected:
    /// The scene's level object; absent once the scene was loaded again.
    engine::Ref<engine::Object> SceneMark() {
        // The search result is dereferenced at once, so the scene must be loaded when this is
        // called.
        return engine::Ref<engine::Object>(
            &vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(
                 "LevelContainer")
                 ->GetGameObject());
    }
    // The mark is taken on entry, so call this while the old scene still stands; after a finished
    // reload it would mark the new scene and wait in vain. Requiring the mark to be gone first
    // keeps the old director's inited state from passing as the new one's.
    bool Reloads(double seconds) {
        const engine::Ref<engine::Object> mark = SceneMark();
        return RunUntil([&] { return !mark && director->IsInited(); }, seconds);
    }
    std::int64_t Now() const { return engine->GetTime().utcNowMicros / 1'000'000; }
    // Moves the wall clock without running a frame, so nothing in the scene advances.
    void Later(int seconds) {
        engine->GetTime().utcNowMicros += static_cast<std::int64_t>(seconds) * 1'000'000;
    }
    /// Past the ad facade's own delay after start-up.
    void PastTheAdsStartDelay() {
        // The cast drops any fraction of a second; the extra ten seconds more than make up for it.
        Later(static_cast<int>(vinto::game::match::Registry()
                                   .GetManager<vinto::core::Data::Static::StaticDataContainer>()
                                   ->AdsParams.InterstitialStartSessionDelay) +
              10);
    }
    /// The player owns the ads remover.
    void RemoveAds() {
        // A failed ASSERT inside this helper leaves the helper only, and the calling test carries
        // on.
        God().AddItemAmount(vinto::core::Data::Static::Chest::ChestPartItemType::Resource, "NoAds",
                            1);
        ASSERT_TRUE(vinto::game::match::Ads().InterstitialDisabled());
    }
    // Banner events are filtered out, since the banner reports on its own schedule and would upset
    // the exact comparisons.
    std::vector<std::string> AdEvents() const {
        return spy->Only({"video_ads_available ad_type=interstitial",
                          "video_ads_started ad_type=interstitial",
                          "video_ads_watch ad_type=interstitial"});
    }
};

TEST_F(AfterMatchChainTest, TheOfferComesOnceARunAndOnlyAtTheSixthAttempt) {
    Boot();
    // The neighbours on both sides of six show that the count must match exactly rather than reach
    // a minimum.
    for (const int attempts : {5, 7}) {
        God().SetAttemptsCount(attempts);
        director->RestartScene();
        // No tick runs between the restart and this check, so the window has to open within the
        // RestartScene call itself.
        EXPECT_FALSE(Open<OfferWindow>()) << attempts;
        ASSERT_TRUE(Reloads(3.0));
    }
    God().SetAttemptsCount(6);
    spy->events.clear();
    director->RestartScene();
    EXPECT_TRUE(Open<OfferWindow>());
    EXPECT_TRUE(Temp().OfferShowed);
    EXPECT_TRUE(AdEvents().empty()) << "the chain stops at the offer";
    vinto::game::match::Windows().CloseWindow<OfferWindow>();
    spy->events.clear();
    // The count is still six, but OfferShowed is now set, so the chain passes the offer and gets
    // as far as the interstitial check.
    director->RestartScene();  // as the offer window does when it closes
    EXPECT_EQ(AdEvents(), std::vector<std::string>{kNotAvailable}) << "too soon after installing";
    ASSERT_TRUE(Reloads(3.0));
    Run(0.5);

    // The scene has been loaded again since the offer, so this also shows that the once-a-run mark
    // outlives a reload.
    director->RestartScene();  // a sixth attempt again in the same run
    EXPECT_FALSE(Open<OfferWindow>());
}

TEST_F(AfterMatchChainTest, NoOfferWhenAdsAreRemoved) {
    Boot();
    RemoveAds();
    God().SetAttemptsCount(6);
    director->RestartScene();
    EXPECT_FALSE(Open<OfferWindow>());
    // An offer that was skipped must not be marked as shown.
    EXPECT_FALSE(Temp().OfferShowed);
    EXPECT_EQ(AdEvents(), std::vector<std::string>{kNotAvailable});
    EXPECT_TRUE(Reloads(3.0));
}

TEST_F(AfterMatchChainTest, InterstitialsWaitForTwoAttemptsAndFortySecondsAfterRegistration) {
    Boot();
    PastTheAdsStartDelay();
    struct Case {
        int attempts;
        int registeredSecondsAgo;
        bool shown;
    };
    // The first case has plenty of time but one attempt too few; the other two have enough
    // attempts and lie one second either side of the forty.
    for (const Case c : {Case{1, 1000, false}, Case{2, 39, false}, Case{2, 41, true}}) {
        spy->events.clear();
        God().SetAttemptsCount(c.attempts);
        // Set from the same clock just before the restart, with no frame between, so the age is
        // exact to the second.
        God().SetRegistrationTime(static_cast<std::uint32_t>(Now() - c.registeredSecondsAgo));
        director->RestartScene();
        if (!c.shown) {
            EXPECT_EQ(AdEvents(), std::vector<std::string>{kNotAvailable}) << c.attempts;
            EXPECT_TRUE(Reloads(3.0));
            continue;
        }
        // The watched event must still be missing here, as it is reported only once the ad has
        // closed.
        EXPECT_EQ(AdEvents(), (std::vector<std::string>{kAvailable, kStarted}));
        auto& network = engine->GetSubsystem<engine::services::AdNetwork>();
        EXPECT_EQ(network.ShowingAd(), engine::services::AdTypes::INTERSTITIAL);
        // Headless, the ad closes itself a second after its countdown; then the next match.
        EXPECT_TRUE(Reloads(10.0));
        EXPECT_EQ(AdEvents(), (std::vector<std::string>{kAvailable, kStarted, kWatched}));
    }
}

TEST_F(AfterMatchChainTest, AnInterstitialThatNeverAppearsStillEndsInTheNextMatch) {
    Boot(true, "never");
    auto* silent = vinto::game::match::Ads().AddManager<SilentAds>();
    PastTheAdsStartDelay();
    God().SetAttemptsCount(3);
    God().SetRegistrationTime(static_cast<std::uint32_t>(Now() - 1000));
    const engine::Ref<engine::Object> mark = SceneMark();
    director->RestartScene();
    EXPECT_EQ(silent->asked, 1);
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{kAvailable, kStarted}));
    // Stops half a second short of the timeout, when the old scene must still be there. The 2.5
    // seconds allowed below cover that remainder and leave two for the reload.
    Run(Director::INTERSTITIAL_TIMEOUT - 0.5);
    EXPECT_TRUE(mark) << "still waiting";
    EXPECT_TRUE(Reloads(2.5));
    EXPECT_TRUE(logs.Contains("the interstitial did not close"));
    // Still just available and started: giving up on an ad does not count it as watched.
    EXPECT_EQ(AdEvents().size(), 2u);
}

TEST_F(AfterMatchChainTest, AnInterstitialOnScreenIsWaitedForHoweverLong) {
    Boot();
    auto& network = engine->GetSubsystem<engine::services::AdNetwork>();
    network.GetSettings().autoCloseAfter = -1.0;  // a player who takes their time
    PastTheAdsStartDelay();
    God().SetAttemptsCount(3);
    God().SetRegistrationTime(static_cast<std::uint32_t>(Now() - 1000));
    const engine::Ref<engine::Object> mark = SceneMark();
    director->RestartScene();
    // Three times the limit that ends the wait for an ad that never appears; with one on screen
    // that limit must not apply.
    Run(3 * Director::INTERSTITIAL_TIMEOUT);
    EXPECT_TRUE(mark);
    EXPECT_TRUE(network.Close());
    EXPECT_TRUE(Reloads(3.0));
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{kAvailable, kStarted, kWatched}));
}

TEST_F(AfterMatchChainTest, RateUsComesBackOnceItsTimeHasComeAndTwentyAttemptsArePlayed) {
    Boot();
    RemoveAds();  // every other step reloads at once
    struct Case {
        int attempts;
        int rateUsFromNow;  // RateUsShowTime - now
        bool shown;
    };
    // Both limits are inclusive: 20 attempts with the time due exactly now opens the window. With
    // 100 seconds to go, or with 19 attempts although the time passed ten seconds ago, the scene
    // reloads instead.
    const std::vector<Case> cases = {
        {20, 100, false},
        {20, 0, true},
        {19, -10, false},
        {25, -10, true},
    };
    for (const Case& c : cases) {
        God().SetAttemptsCount(c.attempts);
        God().SetRateUsShowTime(static_cast<int>(Now()) + c.rateUsFromNow);
        director->RestartScene();
        EXPECT_EQ(Open<RateUsWindow>(), c.shown) << c.attempts << " " << c.rateUsFromNow;
        if (c.shown) {
            vinto::game::match::Windows().CloseWindow<RateUsWindow>();
            Run(0.5);
        } else {
            EXPECT_TRUE(Reloads(3.0));
        }
    }
    God().SetAttemptsCount(40);
    // Forty attempts would be enough, so the window can stay shut only because of this special
    // time value.
    God().SetRateUsShowTime(vinto::game::Data::RateUsShowTimeConstants::DO_NOT_SHOW);
    director->RestartScene();
    EXPECT_FALSE(Open<RateUsWindow>()) << "the player rated";
}

TEST_F(AfterMatchChainTest, TheBannerOnScreenIsReportedToThePublisher) {
    Boot();
    // No restart is needed here: the banner's event has to turn up within five seconds of play
    // after booting.
    EXPECT_TRUE(RunUntil(
        [&] { return !spy->Only({"video_ads_watch ad_type=banner result=watched"}).empty(); },
        5.0));
}

}  // namespace
}  // namespace hexfall::test
