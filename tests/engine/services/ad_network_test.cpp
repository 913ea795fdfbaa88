/*
 * Drives the ad network through an engine with simulated time and checks which callbacks reach the
 * game and when an ad can be shown or closed. Start sets the fill, initializes, turns on automatic
 * caching and registers one Recorder for the three ad kinds; Run then ticks the engine, which
 * moves load delays, countdowns and videos on. Tests run a few more ticks after closing an ad
 * before they read the recorder.
 */
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/services/ad_network.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using engine::services::AdFill;
using engine::services::AdFillSetting;
using engine::services::AdNetwork;
using engine::services::AdTypes;

/// Records every callback as a short text, in the order received.
struct Recorder : engine::services::InterstitialCallbacks,
                  engine::services::RewardedVideoCallbacks,
                  engine::services::BannerCallbacks {
    std::vector<std::string> calls;
    void onInterstitialLoaded(bool) override { calls.push_back("interstitial loaded"); }
    void onInterstitialFailedToLoad() override { calls.push_back("interstitial failed"); }
    void onInterstitialShowFailed() override { calls.push_back("interstitial show failed"); }
    void onInterstitialShown() override { calls.push_back("interstitial shown"); }
    void onInterstitialClosed() override { calls.push_back("interstitial closed"); }
    void onInterstitialClicked() override { calls.push_back("interstitial clicked"); }
    void onInterstitialExpired() override { calls.push_back("interstitial expired"); }
    void onRewardedVideoLoaded(bool) override { calls.push_back("video loaded"); }
    void onRewardedVideoFailedToLoad() override { calls.push_back("video failed"); }
    void onRewardedVideoShowFailed() override { calls.push_back("video show failed"); }
    void onRewardedVideoShown() override { calls.push_back("video shown"); }
    void onRewardedVideoFinished(double, const std::string&) override {
        calls.push_back("video finished");
    }
    void onRewardedVideoClosed(bool finished) override {
        calls.push_back(finished ? "video closed finished" : "video closed early");
    }
    void onRewardedVideoExpired() override { calls.push_back("video expired"); }
    void onRewardedVideoClicked() override { calls.push_back("video clicked"); }
    void onBannerLoaded(int, bool) override { calls.push_back("banner loaded"); }
    void onBannerFailedToLoad() override { calls.push_back("banner failed"); }
    void onBannerShown() override { calls.push_back("banner shown"); }
    void onBannerClicked() override { calls.push_back("banner clicked"); }
    void onBannerExpired() override { calls.push_back("banner expired"); }

    // Matches whole texts only: "video closed" would count 0, since the recorded texts go on with
    // finished or early.
    [[nodiscard]] int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

constexpr int kAll = AdTypes::INTERSTITIAL | AdTypes::BANNER | AdTypes::REWARDED_VIDEO;

class AdNetworkTest : public ::testing::Test {
  protected:
    AdNetworkTest() {
        engine::EngineConfig config;
        config.assetDir = AssetDir();
        engine = std::make_unique<engine::Engine>(config);
    }
    // The fill is set before automatic caching is switched on, so that the first loads already
    // follow it. No tick passes in here, so a test sees the network at time zero of its run.
    AdNetwork& Start(AdFillSetting fill, const std::string& key = "key") {
        AdNetwork& network = Network();
        network.SetFill(fill);
        network.Initialize(key, kAll);
        network.SetAutoCache(kAll, true);
        network.SetInterstitialCallbacks(&recorder);
        network.SetRewardedVideoCallbacks(&recorder);
        network.SetBannerCallbacks(&recorder);
        return network;
    }
    AdNetwork& Network() { return engine->GetSubsystem<AdNetwork>(); }
    // Ticks of 0.02 s, rounded up to whole ones: 0.1 takes 5, 0.05 takes 3 and 0 takes none. The
    // 1e-9 keeps rounding errors in the running sum of t from adding a tick when seconds is a
    // multiple of 0.02.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.02)
            engine->Tick(0.02f);
    }

    // Declared before engine, so it exists when the constructor builds the engine and is still
    // there when the engine is destroyed.
    LogCapture logs;
    std::unique_ptr<engine::Engine> engine;
    Recorder recorder;
};

TEST(AdFillTest, TheCommandLineSettingReadsBack) {
    struct Case {
        const char* text;
        bool valid;
        AdFill fill = AdFill::Always;
        double delay = 0.0;
    };
    // A bare delay means 3 s, and 0 is a valid delay. Refused are unknown or capitalised words, a
    // delay without a number, negative or non-finite ones, and trailing characters as in 1x.
    const std::vector<Case> cases{
        {"always", true, AdFill::Always, 3.0},
        {"never", true, AdFill::Never, 3.0},
        {"delay", true, AdFill::Delayed, 3.0},
        {"delay:2.5", true, AdFill::Delayed, 2.5},
        {"delay:0", true, AdFill::Delayed, 0.0},
        {"", false},
        {"Always", false},
        {"sometimes", false},
        {"delay:", false},
        {"delay:-1", false},
        {"delay:abc", false},
        {"delay:1x", false},
        {"delay:inf", false},
        {"delay:nan", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = engine::services::ParseAdFill(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        // Refused rows leave fill and delay at their defaults, which mean nothing here, so there
        // is nothing to compare.
        if (!c.valid)
            continue;
        EXPECT_EQ(parsed->fill, c.fill);
        EXPECT_DOUBLE_EQ(parsed->delaySeconds, c.delay);
        const auto again = engine::services::ParseAdFill(engine::services::ToString(*parsed));
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->fill, c.fill);
        EXPECT_DOUBLE_EQ(again->delaySeconds, c.delay);
    }
}

TEST_F(AdNetworkTest, AdsLoadAsTheFillSettingSays) {
    struct Case {
        AdFillSetting fill;
        double after;
        bool ready;
    };
    // The two Delayed rows bracket the 2 s: not ready after 95 ticks (1.9 s), ready after 105 (2.1
    // s). Always is ready with no tick at all.
    const std::vector<Case> cases{
        {{AdFill::Always}, 0.0, true},
        {{AdFill::Delayed, 2.0}, 1.9, false},
        {{AdFill::Delayed, 2.0}, 2.1, true},
        {{AdFill::Never}, 30.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::services::ToString(c.fill) + " after " + std::to_string(c.after));
        engine::EngineConfig config;
        config.assetDir = AssetDir();
        // A new engine per row, so no ad loaded in one row counts in the next. The recorder is
        // cleared after the old engine is gone.
        engine = std::make_unique<engine::Engine>(config);
        recorder.calls.clear();
        AdNetwork& network = Start(c.fill);
        Run(c.after);
        for (int type : {AdTypes::INTERSTITIAL, AdTypes::REWARDED_VIDEO, AdTypes::BANNER_BOTTOM})
            EXPECT_EQ(network.CanShow(type), c.ready);
    }
    // Only the calls of the last row are left: Never, over 30 s, with failure after failure.
    EXPECT_GE(recorder.Count("video failed"), 5) << "automatic caching keeps trying";
}

TEST_F(AdNetworkTest, AnInterstitialClosesOnlyAfterItsCountdown) {
    AdNetwork& network = Start({AdFill::Always});
    ASSERT_TRUE(network.Show(AdTypes::INTERSTITIAL));
    EXPECT_FALSE(network.CanShow(AdTypes::INTERSTITIAL)) << "one full-screen ad at a time";
    EXPECT_FALSE(network.Show(AdTypes::REWARDED_VIDEO));
    ASSERT_NE(network.Placeholder(), nullptr);
    // Stops half a second before the countdown ends; the 0.6 s below then pass the end by about
    // 0.1 s.
    Run(network.GetSettings().interstitialCountdown - 0.5);
    EXPECT_FALSE(network.CanClose());
    EXPECT_FALSE(network.Close());
    Run(0.6);
    ASSERT_TRUE(network.CanClose());
    engine::Object* placeholder = network.Placeholder();
    auto* button = placeholder->GetComponentInChildren<engine::ui::Button>();
    ASSERT_NE(button, nullptr);
    // Goes through the button's handler rather than Close, so the wiring of the placeholder is
    // covered too.
    button->onClick.Invoke();  // the player's click
    Run(0.1);
    EXPECT_EQ(network.ShowingAd(), AdTypes::NONE);
    EXPECT_EQ(network.Placeholder(), nullptr);
    EXPECT_EQ(recorder.Count("interstitial shown"), 1);
    EXPECT_EQ(recorder.Count("interstitial closed"), 1);
    EXPECT_TRUE(network.CanShow(AdTypes::INTERSTITIAL)) << "the next one is cached";
}

TEST_F(AdNetworkTest, AVideoIsFinishedOnlyWhenItRanToTheEnd) {
    AdNetwork& network = Start({AdFill::Always});
    ASSERT_TRUE(network.Show(AdTypes::REWARDED_VIDEO));
    // Progress is a fraction of the length, so half the run reads 0.5; the tolerance of 0.01
    // leaves room for whole ticks.
    Run(network.GetSettings().rewardedLength / 2);
    EXPECT_NEAR(network.VideoProgress(), 0.5, 0.01);
    ASSERT_TRUE(network.Close()) << "a video may be skipped";
    Run(0.1);
    EXPECT_EQ(recorder.Count("video finished"), 0);
    EXPECT_EQ(recorder.Count("video closed early"), 1);

    ASSERT_TRUE(network.Show(AdTypes::REWARDED_VIDEO));
    Run(network.GetSettings().rewardedLength + 0.1);
    EXPECT_EQ(recorder.Count("video finished"), 1);
    // A finished video stays up until it is closed, so finished and closed arrive as two
    // callbacks.
    ASSERT_TRUE(network.Close());
    Run(0.1);
    EXPECT_EQ(recorder.Count("video closed finished"), 1);
    EXPECT_EQ(recorder.Count("video shown"), 2);
}

TEST_F(AdNetworkTest, EnterClosesAnAdOnceItMayBeClosedAndNeverSkipsAVideo) {
    AdNetwork& network = Start({AdFill::Always});
    auto& ui = engine->GetSubsystem<engine::ui::UiSystem>();
    ASSERT_TRUE(network.Show(AdTypes::INTERSTITIAL));
    Run(0.5);
    EXPECT_FALSE(ui.PressWayOn()) << "nothing under the ad is pressed either";
    EXPECT_EQ(network.ShowingAd(), AdTypes::INTERSTITIAL);
    Run(network.GetSettings().interstitialCountdown);
    EXPECT_TRUE(ui.PressWayOn());
    Run(0.1);
    EXPECT_EQ(network.ShowingAd(), AdTypes::NONE);
    EXPECT_EQ(recorder.Count("interstitial closed"), 1);

    ASSERT_TRUE(network.Show(AdTypes::REWARDED_VIDEO));
    Run(network.GetSettings().rewardedLength / 2);
    // Close would accept this half-watched video, but the Enter path refuses, so a key press can't
    // cost the player the finished callback.
    EXPECT_FALSE(ui.PressWayOn());
    EXPECT_EQ(network.ShowingAd(), AdTypes::REWARDED_VIDEO);
    Run(network.GetSettings().rewardedLength);
    EXPECT_TRUE(ui.PressWayOn());
    Run(0.1);
    EXPECT_EQ(recorder.Count("video closed finished"), 1);
    EXPECT_EQ(recorder.Count("video closed early"), 0);
}

TEST_F(AdNetworkTest, ABannerWaitsOnScreenForItsLoad) {
    AdNetwork& network = Start({AdFill::Delayed, 1.0});
    // Accepted although nothing is loaded yet: the request is kept and the banner appears once the
    // 1 s delay is over, between 0.5 s and 1.1 s here.
    ASSERT_TRUE(network.Show(AdTypes::BANNER_BOTTOM));
    Run(0.5);
    EXPECT_EQ(network.BannerOnScreen(), AdTypes::NONE);
    Run(0.6);
    EXPECT_EQ(network.BannerOnScreen(), AdTypes::BANNER_BOTTOM);
    EXPECT_EQ(recorder.Count("banner loaded"), 1);
    EXPECT_EQ(recorder.Count("banner shown"), 1);

    ASSERT_TRUE(network.Show(AdTypes::BANNER_TOP));
    EXPECT_EQ(network.BannerOnScreen(), AdTypes::BANNER_TOP) << "moved to the other edge";
    network.Hide(AdTypes::BANNER);
    EXPECT_EQ(network.BannerOnScreen(), AdTypes::NONE);
    EXPECT_TRUE(network.IsLoaded(AdTypes::BANNER)) << "hiding keeps it";
    // Unlike Hide, this gives up the loaded banner. The 1.1 s below cover the 1 s delay of the
    // next load.
    network.Destroy(AdTypes::BANNER);
    EXPECT_FALSE(network.IsLoaded(AdTypes::BANNER));
    Run(1.1);
    EXPECT_TRUE(network.IsLoaded(AdTypes::BANNER)) << "loaded again by automatic caching";
    EXPECT_EQ(network.BannerOnScreen(), AdTypes::NONE) << "but not asked for";
}

TEST_F(AdNetworkTest, WithoutAKeyTheNetworkServesNothing) {
    AdNetwork& network = Start({AdFill::Always}, "");
    // Always would have filled by now, so the refusals and the empty recorder come from the
    // missing key.
    Run(1.0);
    EXPECT_FALSE(network.IsInitialized(AdTypes::INTERSTITIAL));
    EXPECT_FALSE(network.Show(AdTypes::INTERSTITIAL));
    EXPECT_FALSE(network.Show(AdTypes::BANNER_BOTTOM));
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(logs.Contains("no application key"));
}

TEST_F(AdNetworkTest, UnattendedRunsCloseAdsThemselves) {
    AdNetwork& network = Start({AdFill::Always});
    network.GetSettings().autoCloseAfter = 1.0;
    network.Show(AdTypes::INTERSTITIAL);
    // The wait starts when the ad may be closed, not when it appears: still up at countdown + 0.9
    // s, gone at countdown + 1.1 s.
    Run(network.GetSettings().interstitialCountdown + 0.9);
    EXPECT_EQ(network.ShowingAd(), AdTypes::INTERSTITIAL);
    Run(0.2);
    EXPECT_EQ(network.ShowingAd(), AdTypes::NONE);
    network.Show(AdTypes::REWARDED_VIDEO);
    Run(network.GetSettings().rewardedLength + 1.2);
    EXPECT_EQ(recorder.Count("video closed finished"), 1);
}

TEST_F(AdNetworkTest, AFailingReceiverIsLoggedAndAGoneOneIsNotCalled) {
    struct Throwing : Recorder {
        void onInterstitialShown() override { throw std::runtime_error("boom"); }
    } throwing;
    AdNetwork& network = Start({AdFill::Always});
    network.SetInterstitialCallbacks(&throwing);
    network.Show(AdTypes::INTERSTITIAL);
    // The exception is thrown inside a tick and must end there, in the log, so that one failing
    // receiver can't stop the game loop.
    EXPECT_NO_THROW(Run(0.1));
    EXPECT_TRUE(logs.Contains("boom"));
    // The local throwing dies before the fixture's engine, so the network must let go of it. Null
    // is a valid setting: the close below is carried out with nobody to tell.
    network.SetInterstitialCallbacks(nullptr);
    Run(network.GetSettings().interstitialCountdown);
    EXPECT_TRUE(network.Close());
    EXPECT_NO_THROW(Run(0.1));
}

}  // namespace
}  // namespace hexfall::test
