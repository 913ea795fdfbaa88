/*
 * Calls the methods of the Pelago integration manager and compares the analytics events they
 * produce, by exact name, keys, value types and values. The manager is added after the core
 * managers, and its events are read back from AnalyticsLog as "appmetrica" received them. Most
 * checks are tables of calls with the expected event, run against one booted game. The others move
 * the clock, pause the application, change the network or buy a product, to test the values that
 * depend on such state.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/analytics/pelago_integration_manager.hpp"
#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/static_data_container.hpp"
#include "engine/services/analytics_log.hpp"
#include "engine/services/reachability.hpp"
#include "tests/support/services_registry.hpp"
#include "tests/support/static_data_documents.hpp"

namespace hexfall::test {
namespace {

using engine::services::AnalyticsLog;
using engine::services::AnalyticsParams;
using engine::services::NetworkReachability;
using vinto::core::Data::Dynamic::DynamicDataContainer;
using vinto::core::Data::Static::StaticDataContainer;
using vinto::core::Managers::Integrations::ExtendedPelagoIntegrationManager;
using Pelago = ExtendedPelagoIntegrationManager;

class PelagoEventsTest : public ServicesRegistry<StaticDataContainer, DynamicDataContainer> {
  protected:
    PelagoEventsTest() {
        document = MinimalCatalogue();
        // Two products whose Idents contain dots, for the payment test. The extra pair of braces
        // makes Price a list with one object in it.
        for (const char* ident : {"pack.no_ads", "com.vinto.hexfall.offer"})
            document["ChestsStatic"].push_back(
                {{"Ident", ident},
                 {"Type", "Product"},
                 {"Price", {{{"Type", "Social"}, {"Ident", "sku"}, {"Amount", 2}}}},
                 {"Items", {{{"Ident", "Gold"}}}}});
        // The network state is fixed before any manager is created, so the result does not depend
        // on the connection of the machine that runs the tests.
        beforeManagers = [](engine::Engine& e) {
            e.GetSubsystem<engine::services::Reachability>().SetOverride(
                NetworkReachability::ReachableViaLocalAreaNetwork);
        };
        // Boot() runs this hook and with it sets the pointer, so a test may use pelago only after
        // Boot().
        afterCoreManagers = [this](vinto::core::Managers::GameManager& r) {
            pelago = r.AddManager<Pelago>();
        };
    }

    /// Events as the parameter-carrying provider reported them.
    std::vector<AnalyticsLog::Delivery> Reported() {
        std::vector<AnalyticsLog::Delivery> found;
        // Only this provider is read: app events drop the parameters, and counting both would give
        // two deliveries for a single call.
        for (const auto& delivery : engine->GetSubsystem<AnalyticsLog>().Deliveries())
            if (delivery.provider == "appmetrica")
                found.push_back(delivery);
        return found;
    }

    // May be called after Boot() as well, to change the connection in the middle of a test.
    void SetNetwork(NetworkReachability reachability) {
        engine->GetSubsystem<engine::services::Reachability>().SetOverride(reachability);
    }

    Pelago* pelago = nullptr;
};

// One row of a table: the call to make and the single event it must produce. The name only labels
// a failure.
struct EventCase {
    const char* name;
    std::function<void(Pelago&)> call;
    std::string event;
    AnalyticsParams params;
};

// The four parameters shared by the ad events. The texts are wrapped in std::string because the
// comparison covers the type of a value as well as its content.
AnalyticsParams Ad(const char* adType, const char* placement, const char* result,
                   std::int32_t connection) {
    return {{"ad_type", std::string(adType)},
            {"placement", std::string(placement)},
            {"result", std::string(result)},
            {"connection", connection}};
}

// The rows are the same for every network state apart from the connection value, so the caller
// passes the one it expects. Related calls share an event name and differ in the result: available
// and not available both send "video_ads_available", while shown and clicked both send
// "video_ads_watch". BannerShown takes no placement and reports "pre_level".
std::vector<EventCase> AdCases(std::int32_t connection) {
    const auto c = connection;
    return {
        {"InterstitialAvailable", [](Pelago& p) { p.InterstitialAvailable("pre_level"); },
         "video_ads_available", Ad("interstitial", "pre_level", "success", c)},
        {"InterstitialNotAvailable", [](Pelago& p) { p.InterstitialNotAvailable("pre_level"); },
         "video_ads_available", Ad("interstitial", "pre_level", "not_available", c)},
        {"InterstitialShow", [](Pelago& p) { p.InterstitialShow("pre_level"); },
         "video_ads_started", Ad("interstitial", "pre_level", "start", c)},
        {"InterstitialShown", [](Pelago& p) { p.InterstitialShown("pre_level"); },
         "video_ads_watch", Ad("interstitial", "pre_level", "watched", c)},
        {"InterstitialClicked", [](Pelago& p) { p.InterstitialClicked("x"); }, "video_ads_watch",
         Ad("interstitial", "x", "clicked", c)},
        {"BannerShown", [](Pelago& p) { p.BannerShown(); }, "video_ads_watch",
         Ad("banner", "pre_level", "watched", c)},
        {"RewardedAvailable", [](Pelago& p) { p.RewardedAvailable("shop"); }, "video_ads_available",
         Ad("rewarded", "shop", "success", c)},
        {"RewardedNotAvailable", [](Pelago& p) { p.RewardedNotAvailable("punch_booster"); },
         "video_ads_available", Ad("rewarded", "punch_booster", "not_available", c)},
        {"RewardedShow", [](Pelago& p) { p.RewardedShow("jump_booster"); }, "video_ads_started",
         Ad("rewarded", "jump_booster", "start", c)},
        {"RewardedShown", [](Pelago& p) { p.RewardedShown("result_window"); }, "video_ads_watch",
         Ad("rewarded", "result_window", "watched", c)},
        {"RewardedClicked", [](Pelago& p) { p.RewardedClicked("shop"); }, "video_ads_watch",
         Ad("rewarded", "shop", "clicked", c)},
    };
}

TEST_F(PelagoEventsTest, EveryEventHasItsNameKeysTypesAndValues) {
    using S = std::string;
    // Levels, attempts and loops are passed counting from 0 and reported counting from 1, so
    // LevelStart(4) sends level 5 and a loop of 2 sends level_loop 3. A loop of -1 leaves that key
    // out altogether. The flag for the previous result becomes "win" or "lose" and the random flag
    // 1 or 0. Progress is 100 for a completed level and 0 for a failed one, unless the richer call
    // passes its own, such as 40.
    std::vector<EventCase> cases{
        {"LevelStart", [](Pelago& p) { p.LevelStart(0); }, "level_start", {{"level", 1}}},
        {"LevelStart later", [](Pelago& p) { p.LevelStart(4); }, "level_start", {{"level", 5}}},
        {"LevelFail",
         [](Pelago& p) { p.LevelFail(2, "Skin_A"); },
         "level_finish",
         {{"level", 3},
          {"result", S("lose")},
          {"time", 0u},
          {"skin_name", S("Skin_A")},
          {"progress", 0}}},
        {"LevelComplete",
         [](Pelago& p) { p.LevelComplete(2, "Skin_A"); },
         "level_finish",
         {{"level", 3},
          {"result", S("win")},
          {"time", 0u},
          {"skin_name", S("Skin_A")},
          {"progress", 100}}},
        {"LevelStart, richer",
         [](Pelago& p) { p.LevelStart(1, 7, "Two", true, 2, false); },
         "level_start",
         {{"level_number", 2},
          {"level_name", S("Two")},
          {"level_count", 7},
          {"level_random", 1},
          {"previous_result", S("lose")},
          {"level_loop", 3}}},
        {"LevelStart, richer, no loop",
         [](Pelago& p) { p.LevelStart(1, 7, "Two", false, -1, true); },
         "level_start",
         {{"level_number", 2},
          {"level_name", S("Two")},
          {"level_count", 7},
          {"level_random", 0},
          {"previous_result", S("win")}}},
        {"LevelFail, richer",
         [](Pelago& p) { p.LevelFail(0, 1, "One", false, 0, true, 40); },
         "level_finish",
         {{"level_number", 1},
          {"level_name", S("One")},
          {"level_count", 1},
          {"level_random", 0},
          {"previous_result", S("win")},
          {"level_loop", 1},
          {"result", S("lose")},
          {"time", 0u},
          {"progress", 40}}},
        {"LevelComplete, richer",
         [](Pelago& p) { p.LevelComplete(0, 1, "One", false, -1, false); },
         "level_finish",
         {{"level_number", 1},
          {"level_name", S("One")},
          {"level_count", 1},
          {"level_random", 0},
          {"previous_result", S("lose")},
          {"result", S("win")},
          {"time", 0u},
          {"progress", 100}}},
        {"AttemptStart", [](Pelago& p) { p.AttemptStart(0); }, "attempt_start", {{"attempt", 1}}},
        {"AttemptFail",
         [](Pelago& p) { p.AttemptFail(0, "S"); },
         "attempt_finish",
         {{"attempt", 1},
          {"result", S("loose")},
          {"time", 0u},
          {"skin_name", S("S")},
          {"progress", 0}}},
        {"AttemptComplete",
         [](Pelago& p) { p.AttemptComplete(3, "S"); },
         "attempt_finish",
         {{"attempt", 4},
          {"result", S("win")},
          {"time", 0u},
          {"skin_name", S("S")},
          {"progress", 100}}},
        {"RateUsResult",
         [](Pelago& p) { p.RateUsResult("first_open", 0); },
         "rate_us",
         {{"show_reason", S("first_open")}, {"rate_result", 0}}},
        {"SkinUnlock",
         [](Pelago& p) { p.SkinUnlock("TextSkin", "Text_Neon", "Coins"); },
         "skin_unlock",
         {{"skin_type", S("TextSkin")},
          {"skin_name", S("Text_Neon")},
          {"unlock_type", S("Coins")}}},
    };
    // The fixture's local network counts as connected, hence 1.
    for (auto& c : AdCases(1))
        cases.push_back(std::move(c));

    Boot();
    // Both clocks are started before the table runs, so that the finishing events have a start to
    // measure from and report a time of 0.
    pelago->LevelStart(0);  // the clocks start now; the clock does not move below
    pelago->AttemptStart(0);
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted before each call, since the log keeps everything sent so far; the difference
        // shows that a call sends exactly one event.
        const auto before = Reported().size();
        c.call(*pelago);
        const auto reported = Reported();
        ASSERT_EQ(reported.size(), before + 1) << "one event per call";
        EXPECT_EQ(reported.back().name, c.event);
        EXPECT_EQ(reported.back().params, c.params);
    }
}

// Both clocks start at 0 and stop at 45, with a pause from 10 to 40. The level time leaves out
// those 30 seconds and gives 15, while the attempt time keeps them and gives 45.
TEST_F(PelagoEventsTest, LevelTimeLeavesOutPausesAttemptTimeDoesNot) {
    Boot();
    SetClock(0);
    pelago->LevelStart(0);
    pelago->AttemptStart(0);
    SetClock(10);
    engine->SetApplicationPaused(true);
    SetClock(40);
    engine->SetApplicationPaused(false);
    SetClock(45);
    pelago->LevelComplete(0, "Skin");
    pelago->AttemptComplete(0, "Skin");
    // Kept in a local variable because the references taken below point into this copy.
    const auto reported = Reported();
    // Must come before the subtraction below: with fewer than two events, size() - 2 would wrap
    // round to a huge index.
    ASSERT_GE(reported.size(), 2u);
    const auto& level = reported[reported.size() - 2];
    const auto& attempt = reported.back();
    EXPECT_EQ(level.name, "level_finish");
    EXPECT_EQ(level.params.at("time"), engine::services::AnalyticsValue(15u));
    EXPECT_EQ(level.params.at("result"), engine::services::AnalyticsValue(std::string("win")));
    EXPECT_EQ(attempt.name, "attempt_finish");
    EXPECT_EQ(attempt.params.at("time"), engine::services::AnalyticsValue(45u));

    // The second level starts at 45 and fails at 50, which makes 5 seconds. If the 30 paused
    // seconds of the first level were still subtracted, the result would fall below zero.
    pelago->LevelStart(1);  // a new level forgets the pauses of the last one
    SetClock(50);
    pelago->LevelFail(1, "Skin");
    EXPECT_EQ(Reported().back().params.at("time"), engine::services::AnalyticsValue(5u));
}

TEST_F(PelagoEventsTest, WithoutANetworkEveryAdEventCarriesConnectionZero) {
    Boot();
    // Changed after Boot(), so the connection has to be looked up when an event is sent and not
    // remembered from the start.
    SetNetwork(NetworkReachability::NotReachable);
    for (const EventCase& c : AdCases(0)) {
        SCOPED_TRACE(c.name);
        c.call(*pelago);
        EXPECT_EQ(Reported().back().params, c.params);
    }
    // A mobile data connection counts the same as a local network: the value goes back to 1.
    SetNetwork(NetworkReachability::ReachableViaCarrierDataNetwork);
    pelago->BannerShown();
    EXPECT_EQ(Reported().back().params.at("connection"), engine::services::AnalyticsValue(1));
}

TEST_F(PelagoEventsTest, AStorePurchaseReportsOnePaymentWithTheProductsType) {
    struct Case {
        const char* product;
        const char* inappType;
    };
    // The type is the part of the product's Ident after its last dot: "com.vinto.hexfall.offer"
    // gives "offer". An Ident without a dot, such as "Store", is used whole.
    const std::vector<Case> cases{
        {"Store", "Store"},
        {"pack.no_ads", "no_ads"},
        {"com.vinto.hexfall.offer", "offer"},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        const auto before = Reported().size();
        // The lookup result is dereferenced directly, so each product in the table must exist in
        // the catalogue.
        shop->Buy(*catalogue->GetChestByIdent(c.product));
        const auto reported = Reported();
        ASSERT_EQ(reported.size(), before + 1);
        EXPECT_EQ(reported.back().name, "payment_succeed");
        const auto& chest = *catalogue->GetChestByIdent(c.product);
        // The expected price is taken from the first entry of the product's own price list, and
        // cast because the event carries it as a float.
        const float price = static_cast<float>(chest.Price.at(0).Amount);
        EXPECT_EQ(reported.back().params,
                  (AnalyticsParams{{"inapp_id", std::string(c.product)},
                                   {"currency", std::string("$")},
                                   {"price", price},
                                   {"inapp_type", std::string(c.inappType)}}));
    }
}

}  // namespace
}  // namespace hexfall::test
