/*
 * Checks how the analytics facade hands one event to its two providers and when each delivery
 * happens. Events are sent through the facade and read back from AnalyticsLog, which records the
 * provider, name and parameters of every delivery. Two gates can hold events back: the app events
 * SDK, which becomes ready some time after start and concerns only "facebook", and the player's
 * consent, which concerns both. The tests open these gates one at a time to show that waiting
 * events are kept and arrive in the order they were sent.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/analytics/appmetrica_analytics_manager.hpp"
#include "core/analytics/facebook_analytics_manager.hpp"
#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/static_data_container.hpp"
#include "engine/services/analytics_log.hpp"
#include "engine/services/app_events_service.hpp"
#include "tests/support/services_registry.hpp"
#include "tests/support/static_data_documents.hpp"

namespace hexfall::test {
namespace {

using engine::services::AnalyticsLog;
using engine::services::AnalyticsParams;
using vinto::core::Data::Dynamic::DynamicDataContainer;
using vinto::core::Data::Static::StaticDataContainer;
using vinto::core::Managers::Analytics::AnalyticsEvent;

// Boots on the minimal catalogue. Tests that change consent or the document do so before Boot().
class AnalyticsDispatchTest : public ServicesRegistry<StaticDataContainer, DynamicDataContainer> {
  protected:
    AnalyticsDispatchTest() { document = MinimalCatalogue(); }

    /// What the named provider received, in delivery order.
    std::vector<AnalyticsLog::Delivery> Received(const std::string& provider) {
        std::vector<AnalyticsLog::Delivery> found;
        for (const auto& delivery : engine->GetSubsystem<AnalyticsLog>().Deliveries())
            if (delivery.provider == provider)
                found.push_back(delivery);
        return found;
    }
    // Names alone, in delivery order, so that one comparison checks content, order and the absence
    // of extra events.
    std::vector<std::string> Names(const std::string& provider) {
        std::vector<std::string> names;
        for (const auto& delivery : Received(provider))
            names.push_back(delivery.name);
        return names;
    }
    // Runs just past the SDK's own start delay; the added 0.1 s keeps the wait from ending exactly
    // on the limit.
    void WaitForAppEvents() {
        Run(engine->GetSubsystem<engine::services::AppEventsService>().initDelaySeconds + 0.1);
    }
};

TEST_F(AnalyticsDispatchTest, TheFacadeHasTheTwoProvidersInOrder) {
    Boot();
    const auto providers = analytics->Managers();
    // An assertion that ends the test on failure, because the lines below index the list directly.
    ASSERT_EQ(providers.size(), 2u);
    EXPECT_NE(
        dynamic_cast<vinto::core::Managers::Analytics::FacebookAnalyticsManager*>(providers[0]),
        nullptr);
    EXPECT_NE(
        dynamic_cast<vinto::core::Managers::Analytics::AppmetricaAnalyticsManager*>(providers[1]),
        nullptr);
}

TEST_F(AnalyticsDispatchTest, EachProviderGetsTheEventInItsOwnForm) {
    struct Case {
        AnalyticsEvent event;
        std::string appEventName;
        AnalyticsParams reported;
    };
    // Colons become underscores one for one for app events, so "a:b::c" turns into "a_b__c" with
    // both middle characters kept. An event without parameters and one with an empty set are both
    // reported with none.
    const std::vector<Case> cases{
        {{"video_ads_watch", {{{"ad_type", std::string("banner")}, {"connection", 1}}}},
         "video_ads_watch",
         {{"ad_type", std::string("banner")}, {"connection", 1}}},
        {{"share:replay:started", std::nullopt}, "share_replay_started", {}},
        {{"a:b::c", {{}}}, "a_b__c", {}},
        {{"price", {{{"price", 2.5f}, {"time", 15u}}}}, "price", {{"price", 2.5f}, {"time", 15u}}},
    };
    Boot();
    WaitForAppEvents();
    // The first start has already delivered a registration to "facebook", so its events are
    // compared from this offset on. "appmetrica" gets no registration and is compared from index
    // 0.
    const auto before = Received("facebook").size();
    for (const Case& c : cases)
        analytics->SendEvent(c.event);
    const auto facebook = Received("facebook");
    const auto appmetrica = Received("appmetrica");
    ASSERT_EQ(facebook.size(), before + cases.size());
    ASSERT_EQ(appmetrica.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].event.Name);
        EXPECT_EQ(facebook[before + i].name, cases[i].appEventName);
        EXPECT_TRUE(facebook[before + i].params.empty()) << "app events carry no parameters";
        EXPECT_EQ(appmetrica[i].name, cases[i].event.Name) << "reported unchanged";
        EXPECT_EQ(appmetrica[i].params, cases[i].reported) << "every key and value as given";
    }
}

// While the SDK is starting, "appmetrica" receives its event at once and "facebook" nothing. After
// the wait "facebook" receives all three in order: the registration from the start, the shared
// event, then the tutorial completion, which goes to app events only.
TEST_F(AnalyticsDispatchTest, EventsBeforeTheAppEventsSdkIsReadyArriveAfterIt) {
    Boot();
    // Guards the premise of the test: were the SDK ready this early, the events would go straight
    // out and nothing would be shown to wait.
    ASSERT_FALSE(engine->GetSubsystem<engine::services::AppEventsService>().IsInitialized());
    analytics->SendEvent({"share:replay:completed", std::nullopt});
    analytics->SendTutorialCompleted();
    EXPECT_EQ(Names("appmetrica"), std::vector<std::string>{"share:replay:completed"});
    EXPECT_TRUE(Names("facebook").empty()) << "the first start's registration waits too";
    WaitForAppEvents();
    EXPECT_EQ(Names("facebook"),
              (std::vector<std::string>{"fb_mobile_complete_registration", "share_replay_completed",
                                        "fb_mobile_tutorial_completion"}));
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << "nothing was logged too early";
}

TEST_F(AnalyticsDispatchTest, TheFirstStartIsWrittenToTheAnalyticsFileOnce) {
    Boot();
    WaitForAppEvents();
    // The first engine is gone before the second start, so only what was saved can tell the new
    // one that the registration has been made.
    engine.reset();
    Boot();  // a second start on the same store registers nothing
    WaitForAppEvents();
    std::ifstream in(data.Path() / AnalyticsLog::FILE_NAME);
    std::vector<nlohmann::json> lines;
    // The file holds one JSON object per line and carries over from one start to the next, so a
    // repeated registration would show up as a second line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["provider"], "facebook");
    EXPECT_EQ(lines[0]["name"], "fb_mobile_complete_registration");
    EXPECT_EQ(lines[0]["params"], nlohmann::json::object());
    EXPECT_TRUE(Received("appmetrica").empty()) << "registration goes to app events only";
}

TEST_F(AnalyticsDispatchTest, NothingIsDeliveredBeforeConsentAndEverythingAfterItInOrder) {
    consented = false;
    Boot();
    // Lets the SDK finish starting first, so that the missing consent is the only thing still
    // holding events back.
    WaitForAppEvents();
    analytics->SendEvent({"rate_us", std::nullopt});
    analytics->SendTutorialCompleted();
    EXPECT_TRUE(engine->GetSubsystem<AnalyticsLog>().Deliveries().empty());
    // file_size throws for a missing file, so this also requires the file to exist, empty, before
    // consent is given.
    EXPECT_EQ(std::filesystem::file_size(data.Path() / AnalyticsLog::FILE_NAME), 0u);

    // No time passes between the consent and the checks, so the waiting events must be delivered
    // from within Accept().
    privacy->Accept();
    EXPECT_EQ(Names("facebook"),
              (std::vector<std::string>{"fb_mobile_complete_registration", "rate_us",
                                        "fb_mobile_tutorial_completion"}));
    EXPECT_EQ(Names("appmetrica"), std::vector<std::string>{"rate_us"});
    analytics->SendEvent({"level_start", std::nullopt});
    EXPECT_EQ(Names("appmetrica"), (std::vector<std::string>{"rate_us", "level_start"}))
        << "once given, events go out at once";
}

TEST_F(AnalyticsDispatchTest, WithConsentSwitchedOffEventsGoOutAtOnce) {
    // Consent stays ungiven on purpose: with the privacy step disabled in the document, its
    // absence must not hold the event back.
    consented = false;
    document["PrivacyParams"]["Enabled"] = false;
    Boot();
    analytics->SendEvent({"rate_us", std::nullopt});
    // Checked on "appmetrica" because it does not wait for the app events SDK, so no run of time
    // is needed here.
    EXPECT_EQ(Names("appmetrica"), std::vector<std::string>{"rate_us"});
}

// The SDK's start counts as the first activation. Pausing adds none and resuming adds one, which
// gives 1, 1 and 2.
TEST_F(AnalyticsDispatchTest, ResumingTheApplicationActivatesTheAppAgain) {
    Boot();
    WaitForAppEvents();
    auto& sdk = engine->GetSubsystem<engine::services::AppEventsService>();
    EXPECT_EQ(sdk.Activations(), 1);
    engine->SetApplicationPaused(true);
    EXPECT_EQ(sdk.Activations(), 1);
    engine->SetApplicationPaused(false);
    EXPECT_EQ(sdk.Activations(), 2);
}

}  // namespace
}  // namespace hexfall::test
