/*
 * Checks how analytics deliveries reach AnalyticsLog, which keeps a bounded history in memory and,
 * given a data directory, appends them to a file there as lines of JSON. The fixture builds
 * engines with a fixed clock and reads that file back. App events get through only after a delayed
 * initialisation that is driven by ticks, while reported events sit in a buffer until it is sent.
 * File modes are read with POSIX stat.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/services/analytics_log.hpp"
#include "engine/services/app_events_service.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using engine::services::AnalyticsLog;
using engine::services::AnalyticsParams;

class AnalyticsServicesTest : public ::testing::Test {
  protected:
    std::unique_ptr<engine::Engine> MakeEngine(bool withDataDir) {
        engine::EngineConfig config;
        if (withDataDir)
            config.dataDir = data.Path();
        auto made = std::make_unique<engine::Engine>(config);
        // Pinning the clock makes the logged time predictable: 1,700,000,000,000,000 microseconds
        // become the 1,700,000,000 seconds expected in the file.
        made->GetTime().utcNowMicros = 1'700'000'000'000'000;
        return made;
    }
    // A line that is not complete JSON makes the parser throw and so fails the test; a missing
    // file gives an empty vector.
    std::vector<nlohmann::json> Lines() {
        std::ifstream in(data.Path() / AnalyticsLog::FILE_NAME);
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    static void Run(engine::Engine& e, double seconds) {
        // The slack of 1e-9 keeps rounding in the repeated additions from adding a tick too many:
        // 0.2 seconds means ten ticks of 0.02.
        for (double t = 0; t < seconds - 1e-9; t += 0.02)
            e.Tick(0.02f);
    }

    LogCapture logs;
    TempDir data;
};

TEST_F(AnalyticsServicesTest, EachDeliveryIsOneLineWithTypedParameters) {
    auto engine = MakeEngine(true);
    auto& sink = engine->GetSubsystem<AnalyticsLog>();
    // Two values are chosen for their conversion: 0.1f widened to double is about 0.1000000015, so
    // matching 0.1 needs the short decimal form in the file, and the byte 0xff is not valid UTF-8,
    // so it has to come back as U+FFFD.
    sink.Deliver("appmetrica", "level_finish",
                 {{"level", 3},
                  {"time", 15u},
                  {"price", 0.1f},
                  {"skin_name", std::string("Skin_\xff")},
                  {"negative", -2}});
    sink.Deliver("facebook", "fb_mobile_complete_registration", {});
    // The first engine has to be gone before the second is made; a plain assignment would
    // construct the new one while the old one still existed.
    engine.reset();
    engine = MakeEngine(true);  // a later run appends
    engine->GetSubsystem<AnalyticsLog>().Deliver("facebook", "again", {});

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    const auto expected = nlohmann::json::parse(R"({
        "provider": "appmetrica", "name": "level_finish", "time": 1700000000,
        "params": {"level": {"type": "int", "value": 3},
                   "negative": {"type": "int", "value": -2},
                   "price": {"type": "float", "value": 0.1},
                   "skin_name": {"type": "string", "value": "Skin_\ufffd"},
                   "time": {"type": "uint", "value": 15}}})");
    // JSON objects compare without regard to key order, so the order in which parameters are
    // written does not matter here.
    EXPECT_EQ(lines[0], expected);
    EXPECT_EQ(lines[1]["params"], nlohmann::json::object());
    EXPECT_EQ(lines[2]["name"], "again");
}

// The log says what the player did and when: nobody else may read it, nor list the directory the
// game made for it.
TEST_F(AnalyticsServicesTest, TheLogAndTheDirectoryTheGameMakesAreThePlayersAlone) {
    // The struct starts zeroed, so a failed stat yields mode 0 and the comparisons fail instead of
    // reading garbage.
    auto mode = [](const std::filesystem::path& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 0777;
    };
    const auto dir = data.Path() / "made" / "hexfall";
    engine::EngineConfig config;
    // Neither "made" nor "hexfall" exists yet, so both levels must be created by the engine and
    // both must end up private.
    config.dataDir = dir;
    {
        engine::Engine engine(config);
        engine.GetSubsystem<AnalyticsLog>().Deliver("engine", "first", {});
    }
    EXPECT_EQ(mode(data.Path() / "made"), 0700u);
    EXPECT_EQ(mode(dir), 0700u);
    EXPECT_EQ(mode(dir / AnalyticsLog::FILE_NAME), 0600u);

    // This replaces the mode with 0644, which the next engine has to narrow again.
    std::filesystem::permissions(
        dir / AnalyticsLog::FILE_NAME,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
            std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    engine::Engine again(config);  // a log left readable by an earlier version
    (void)again.GetSubsystem<AnalyticsLog>();
    // Nothing is delivered in the second run, so obtaining the subsystem must be enough to restore
    // 0600.
    EXPECT_EQ(mode(dir / AnalyticsLog::FILE_NAME), 0600u);
}

TEST_F(AnalyticsServicesTest, WithoutADataDirectoryDeliveriesStayInMemory) {
    auto engine = MakeEngine(false);
    auto& sink = engine->GetSubsystem<AnalyticsLog>();
    EXPECT_TRUE(sink.File().empty());
    // Five deliveries beyond the limit push out e0 to e4, which leaves e5 at the front.
    for (std::size_t i = 0; i < AnalyticsLog::HISTORY + 5; ++i) {
        std::string name = "e";  // appended: GCC 12 -O3 misreports `"e" + std::string`
        name += std::to_string(i);
        sink.Deliver("engine", name, {});
    }
    EXPECT_EQ(sink.Deliveries().size(), AnalyticsLog::HISTORY);
    EXPECT_EQ(sink.Deliveries().front().name, "e5") << "the oldest go first";
    EXPECT_FALSE(std::filesystem::exists(data.Path() / AnalyticsLog::FILE_NAME));
}

TEST_F(AnalyticsServicesTest, AppEventsInitialiseLaterAndRefuseEventsUntilThen) {
    auto engine = MakeEngine(false);
    auto& sdk = engine->GetSubsystem<engine::services::AppEventsService>();
    int completed = 0;
    sdk.Init([&] { ++completed; });
    // A second Init while the first is pending must not be lost: both callbacks run when
    // initialisation completes, hence the count of 2.
    sdk.Init([&] { ++completed; });
    sdk.LogAppEvent("too_early");
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1);
    // Stops 0.1 seconds short of the delay; the next run of 0.2 seconds then crosses it by about
    // 0.1.
    Run(*engine, sdk.initDelaySeconds - 0.1);
    EXPECT_FALSE(sdk.IsInitialized());
    Run(*engine, 0.2);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(completed, 2);
    sdk.Init([&] { ++completed; });
    EXPECT_EQ(completed, 3) << "at once when already initialised";
    sdk.LogAppEvent("on_time", 2.0f);
    const auto& delivered = engine->GetSubsystem<AnalyticsLog>().Deliveries();
    // A size of one also proves that "too_early" was dropped, not queued for later.
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered.back().name, "on_time");
    EXPECT_EQ(delivered.back().params, (AnalyticsParams{{"_valueToSum", 2.0f}}));
}

TEST_F(AnalyticsServicesTest, ReportedEventsWaitForTheBufferToBeSent) {
    auto engine = MakeEngine(false);
    auto& sdk = engine->GetSubsystem<engine::services::EventReportingService>();
    sdk.ReportEvent("a", {{"k", 1}});
    sdk.ReportEvent("b", {});
    EXPECT_EQ(sdk.Buffered(), 2u);
    EXPECT_TRUE(engine->GetSubsystem<AnalyticsLog>().Deliveries().empty());
    // Sending hands the events over in the order they were reported and leaves the buffer empty.
    sdk.SendEventsBuffer();
    const auto& delivered = engine->GetSubsystem<AnalyticsLog>().Deliveries();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].name, "a");
    EXPECT_EQ(delivered[0].provider, "appmetrica");
    EXPECT_EQ(delivered[1].name, "b");
    EXPECT_EQ(sdk.Buffered(), 0u);
}

}  // namespace
}  // namespace hexfall::test
