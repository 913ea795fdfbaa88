/*
 * Drives the ads facade, its provider and the engine's AdNetwork through a booted game, checking
 * when interstitials, rewarded videos and banners may appear and when they are reported. A test
 * that needs other settings or a saved record prepares them first and then calls Boot(), because
 * the managers are used only after it. Time moves in two ways: SetClock jumps to a given second
 * for the interval rules, while Run and Frames let a showing ad play on and its result reach the
 * facade.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ads/appodeal_ads_manager.hpp"
#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/ui/windows/base_info_window.hpp"
#include "engine/services/ad_network.hpp"
#include "tests/support/services_registry.hpp"
#include "tests/support/static_data_documents.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Data::Dynamic::DynamicDataContainer;
using vinto::core::Data::Static::StaticDataContainer;
using vinto::core::Managers::Ads::AppodealAdsManager;
using vinto::core::Managers::Ads::BannerPlacementType;
using AdTypes = engine::services::AdTypes;

/// The minimal catalogue with an ads-disabler resource and its store product; interstitials
/// need 30 s after start and 60 s between them.
nlohmann::json AdsCatalogue() {
    nlohmann::json document = MinimalCatalogue();
    document["ResourcesStatic"].push_back({{"Ident", "NoAds"}, {"Type", "AdsDisabler"}});
    document["ChestsStatic"].push_back(nlohmann::json::parse(R"(
        {"Ident": "NoAdsProduct", "Type": "Product",
         "Price": [{"Type": "Social", "Ident": "sku.no_ads", "Amount": 2}],
         "Items": [{"Ident": "NoAds"}]})"));
    auto& params = document["AdsParams"];
    params["InterstitialInterval"] = 60;
    params["InterstitialStartSessionDelay"] = 30;
    params["ResetInterstitialShowTimeOnRewarded"] = true;
    // Both settings refer by Ident to the entries pushed above, so a renamed resource or product
    // has to be changed in both places.
    params["AdsDisablerResource"] = "NoAds";
    params["AdsDisablerChest"] = "NoAdsProduct";
    return document;
}

// The document is filled in the constructor, ahead of Boot(), so a test body can still alter
// single entries before the game reads them.
class AdsTest : public ServicesRegistry<StaticDataContainer, DynamicDataContainer> {
  protected:
    AdsTest() { document = AdsCatalogue(); }

    engine::services::AdNetwork& Network() {
        return engine->GetSubsystem<engine::services::AdNetwork>();
    }
    // The facade's first provider. Raising its events by hand stands for an ad that has ended,
    // without showing one; at(0) throws if the facade has no provider.
    vinto::core::Managers::Ads::BaseAdsManager& Provider() { return *ads->Managers().at(0); }
};

TEST_F(AdsTest, TheInterstitialPolicyFollowsTheStartDelayTheIntervalAndWatchedVideos) {
    enum class Ended { Interstitial, Rewarded };
    struct Case {
        const char* name;
        std::vector<std::pair<int, Ended>> history;  // second after start, what ended then
        bool resetOnRewarded;
        int at;
        bool allowed;
    };
    // The cases come in pairs around each limit, which pins the limits as inclusive: 29 is refused
    // and 30 allowed, 159 refused and 160 allowed after an interstitial at 100. A video at 150
    // moves the limit to 150 + 60 = 210, but with the reset off it stays at 100 + 60 = 160.
    const std::vector<Case> cases{
        {"at start", {}, true, 0, false},
        {"just before the start delay", {}, true, 29, false},
        {"at the start delay", {}, true, 30, true},
        {"59 s after an interstitial", {{100, Ended::Interstitial}}, true, 159, false},
        {"60 s after an interstitial", {{100, Ended::Interstitial}}, true, 160, true},
        {"a video at t + 50 postpones to t + 110",
         {{100, Ended::Interstitial}, {150, Ended::Rewarded}},
         true,
         160,
         false},
        {"... until t + 110",
         {{100, Ended::Interstitial}, {150, Ended::Rewarded}},
         true,
         209,
         false},
        {"... and allows it then",
         {{100, Ended::Interstitial}, {150, Ended::Rewarded}},
         true,
         210,
         true},
        {"without the reset a video changes nothing",
         {{100, Ended::Interstitial}, {150, Ended::Rewarded}},
         false,
         160,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot();
        // Set after Boot(), so the policy has to read the setting from the catalogue when it is
        // needed. A copy taken at start would hold the document's true and fail the last case.
        catalogue->AdsParams.ResetInterstitialShowTimeOnRewarded = c.resetOnRewarded;
        for (const auto& [second, what] : c.history) {
            SetClock(second);
            if (what == Ended::Interstitial)
                Provider().OnInterstitialShown.Invoke();
            else
                Provider().OnRewardedShown.Invoke();
        }
        SetClock(c.at);
        EXPECT_EQ(ads->CanShowInterstitial(), c.allowed);
    }
}

// Follows one interstitial from the request to its close: it cannot be closed during the
// countdown, it is counted once after the close, and the time of showing is then the current
// second.
TEST_F(AdsTest, AClosedInterstitialIsReportedOnceAndStartsTheInterval) {
    Boot();
    int shown = 0;
    ads->OnInterstitialShown.Subscribe([&] { ++shown; });
    // Second 40 is past the 30 s start delay, and no earlier interstitial holds this one back.
    SetClock(40);
    ASSERT_TRUE(ads->CanShowInterstitial());
    ASSERT_TRUE(ads->ShowInterstitial());
    Frames(1);
    EXPECT_EQ(Network().ShowingAd(), AdTypes::INTERSTITIAL);
    EXPECT_FALSE(Network().Close()) << "the close button waits for the countdown";
    // The extra 0.1 s carries the clock clearly past the end of the countdown, so the close does
    // not depend on rounding.
    Run(Network().GetSettings().interstitialCountdown + 0.1);
    ASSERT_TRUE(Network().Close());
    Frames(1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ads->LastInterstitialShowTime(),
              static_cast<std::uint32_t>(engine->GetTime().UtcNowSeconds()));
    EXPECT_FALSE(ads->CanShowInterstitial()) << "the interval has just begun";
}

// Plays two videos in one session. The first is closed after one second and must leave the counter
// at 0; the second runs its full length and must raise it to 1, once it is closed.
TEST_F(AdsTest, OnlyAVideoWatchedToItsEndCounts) {
    Boot();
    int watched = 0;
    ads->OnRewardedShown.Subscribe([&] { ++watched; });
    ASSERT_TRUE(ads->ShowRewarded());
    Run(1.0);
    ASSERT_TRUE(Network().Close());  // skipped early
    Frames(1);
    EXPECT_EQ(watched, 0);

    ASSERT_TRUE(ads->CanShowRewarded()) << "the next video loads when one closes";
    ASSERT_TRUE(ads->ShowRewarded());
    // The length comes from the network's settings, so the test still plays to the end if that
    // setting changes.
    Run(Network().GetSettings().rewardedLength + 0.1);
    EXPECT_DOUBLE_EQ(Network().VideoProgress(), 1.0);
    ASSERT_TRUE(Network().Close());
    Frames(1);
    EXPECT_EQ(watched, 1);
}

TEST_F(AdsTest, BuyingTheAdsDisablerHidesTheBannerAndKeepsRewardedVideos) {
    Boot();
    ASSERT_TRUE(ads->ShowBanner(BannerPlacementType::Bottom));
    Frames(1);
    ASSERT_EQ(Network().BannerOnScreen(), AdTypes::BANNER_BOTTOM);
    // By second 100 the start delay is over and an interstitial is allowed. The refusal after the
    // purchase can therefore come only from the disabler, not from the timing rules.
    SetClock(100);
    ASSERT_TRUE(ads->CanShowInterstitial());
    int changes = 0;
    // Subscribed before the purchase, because the change is raised inside BuyAdsDisabler and the
    // count is checked straight after it.
    ads->OnInterstitialDisabledChanged.Subscribe([&] { ++changes; });

    disabler->BuyAdsDisabler();

    EXPECT_TRUE(ads->InterstitialDisabled());
    EXPECT_EQ(changes, 1);
    // No frame runs between the purchase and this check, so hiding the banner may not be put off
    // to the next update.
    EXPECT_EQ(Network().BannerOnScreen(), AdTypes::NONE) << "hidden at once";
    EXPECT_FALSE(ads->CanShowInterstitial());
    EXPECT_FALSE(ads->CanShowBanner(BannerPlacementType::Bottom));
    EXPECT_FALSE(ads->ShowBanner(BannerPlacementType::Bottom));
    EXPECT_TRUE(ads->CanShowRewarded());
    EXPECT_TRUE(ads->ShowRewarded());
    EXPECT_TRUE(ui->HasWindow<vinto::core::UI::Windows::WarningWindow>()) << "the purchase result";
}

TEST_F(AdsTest, ARestoredRecordStartsWithAdsOff) {
    // The saved record is written before the managers are created, so they find the disabler
    // already owned when they load it.
    beforeManagers = [](engine::Engine& e) {
        e.GetPrefs().SetString("god",
                               R"({"_items":[{"Type":0,"Ident":"NoAds","Amount":1}],"_name":"P"})");
    };
    Boot();
    EXPECT_TRUE(ads->InterstitialDisabled());
    // Takes the single owned unit away, 1 - 1 = 0, and the flag must drop without a restart.
    container->God().AddItemAmount(vinto::core::Data::Static::Chest::ChestPartItemType::Resource,
                                   "NoAds", -1);
    EXPECT_FALSE(ads->InterstitialDisabled()) << "follows the record";
}

TEST_F(AdsTest, ABannerAskedForBeforeTheSdkIsReadyIsShownOnceItIs) {
    Boot();
    auto& object = engine->CreateObject("Provider");
    // A second provider is added by hand so that it can be watched before Init(); the one made by
    // Boot() is already initialised.
    auto* provider = object.AddComponent<AppodealAdsManager>();
    int shown = 0;
    provider->OnBannerShown.Subscribe([&] { ++shown; });

    provider->ShowBanner(BannerPlacementType::Top);
    // The early request is kept as the wanted placement. Init() consumes it, which resets the
    // field to None, and the banner appears with the next frame, reported once.
    EXPECT_EQ(provider->NeedShowBanner(), BannerPlacementType::Top);
    Frames(1);
    EXPECT_EQ(Network().BannerOnScreen(), AdTypes::NONE);

    provider->Init();
    EXPECT_EQ(provider->NeedShowBanner(), BannerPlacementType::None);
    Frames(1);
    EXPECT_EQ(Network().BannerOnScreen(), AdTypes::BANNER_TOP);
    EXPECT_EQ(shown, 1);
}

TEST_F(AdsTest, TheCentrePlacementIsRefused) {
    Boot();
    // The exception text is compared word for word, so rewording it in the provider breaks this
    // test.
    try {
        ads->ShowBanner(BannerPlacementType::Center);
        FAIL() << "a centre banner was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Don't supported");
    }
}

TEST_F(AdsTest, WithoutAnApplicationKeyThereAreNoAdsOfAnyKind) {
    document["AdsParams"]["Appodeal"]["AndroidAppKey"] = "";
    Boot();
    // Second 1000 lies far beyond the start delay, so timing cannot be the reason for the refusals
    // below.
    SetClock(1000);
    EXPECT_FALSE(Provider().Initialized());
    EXPECT_FALSE(ads->Initialized());
    EXPECT_EQ(static_cast<AppodealAdsManager&>(Provider()).AdTypes(), 135);
    EXPECT_FALSE(ads->CanShowInterstitial());
    EXPECT_FALSE(ads->ShowInterstitial());
    EXPECT_FALSE(ads->CanShowRewarded());
    EXPECT_FALSE(ads->ShowRewarded());
    EXPECT_FALSE(ads->ShowBanner(BannerPlacementType::Bottom));
    EXPECT_FALSE(Network().IsInitialized(AdTypes::INTERSTITIAL));
}

TEST_F(AdsTest, TheFacadeIsInitialisedWithItsProvider) {
    int initialised = 0;
    Boot();
    EXPECT_TRUE(ads->Initialized());
    EXPECT_TRUE(Network().IsInitialized(AdTypes::REWARDED_VIDEO));
    EXPECT_TRUE(Network().Testing()) << "IsTest reaches the SDK";
    // Subscribed after Boot(), when the facade is already initialised. Setting the provider's flag
    // to true again must not raise the event a second time.
    ads->OnInitialized.Subscribe([&] { ++initialised; });
    Provider().SetInitialized(true);
    EXPECT_EQ(initialised, 0) << "initialisation is reported only once";
}

}  // namespace
}  // namespace hexfall::test
