/*
 * Runs the remote configuration service against files in a temporary directory: one plays the
 * server, another is the cache the service writes. Write prepares the server file, Fetch starts a
 * new engine on the directory and reports where the answer came from, and Config reads the values
 * of that same engine. What one Fetch caches on disk is what a later one falls back to, so the
 * order of the steps in a test matters.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/services/remote_config_service.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using engine::services::ConfigOrigin;
using engine::services::RemoteConfigService;

class RemoteConfigServiceTest : public ::testing::Test {
  protected:
    // The unnamed stream is closed at the end of the statement, so the text is written out before
    // Fetch reads it. An existing file is overwritten.
    void Write(const char* name, const std::string& text) {
        std::ofstream(data.Path() / name) << text;
    }
    /// Starts an engine on the data directory, fetches once and returns the delivery's origin.
    std::optional<ConfigOrigin> Fetch() {
        engine::EngineConfig config;
        config.dataDir = data.Path();
        engine = std::make_unique<engine::Engine>(config);
        auto& service = engine->GetSubsystem<RemoteConfigService>();
        // Stays empty when no delivery arrives within the 40 ticks (0.8 s), which then fails the
        // caller's comparison.
        std::optional<ConfigOrigin> origin;
        int deliveries = 0;
        // The handler writes to locals of Fetch, so this engine must not fetch again once Fetch
        // has returned.
        service.FetchCompleted.Subscribe([&](const engine::services::ConfigResponse& response) {
            origin = response.requestOrigin;
            ++deliveries;
        });
        service.FetchConfigs({}, {});
        service.FetchConfigs({}, {});
        for (int i = 0; i < 40; ++i)
            engine->Tick(0.02f);
        EXPECT_EQ(deliveries, 1) << "two requests in flight complete once";
        return origin;
    }
    const engine::services::RuntimeConfig& Config() {
        return engine->GetSubsystem<RemoteConfigService>().AppConfig();
    }

    LogCapture logs;
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(RemoteConfigServiceTest, DeliveriesComeFromTheServerTheCacheOrTheDefaults) {
    // Neither a server file nor a cache exists yet.
    EXPECT_EQ(Fetch(), ConfigOrigin::Default);
    EXPECT_TRUE(Config().Values().empty());

    Write(RemoteConfigService::SERVER_FILE_NAME, R"({"Text": "[1, 2]", "Number": 5, "List": [1]})");
    EXPECT_EQ(Fetch(), ConfigOrigin::Remote);
    EXPECT_EQ(Config().GetString("Text"), "[1, 2]");
    EXPECT_EQ(Config().GetString("Number"), "5") << "other values stand for their JSON text";
    EXPECT_EQ(Config().GetString("List"), "[1]");
    EXPECT_EQ(Config().GetString("Missing", "fallback"), "fallback");
    EXPECT_FALSE(Config().HasKey("Missing"));

    std::filesystem::remove(data.Path() / RemoteConfigService::SERVER_FILE_NAME);
    EXPECT_EQ(Fetch(), ConfigOrigin::Cached);
    EXPECT_EQ(Config().GetString("Text"), "[1, 2]");

    // Valid JSON, but with an array at the top where an object is needed.
    Write(RemoteConfigService::SERVER_FILE_NAME, "[\"not an object\"]");
    EXPECT_EQ(Fetch(), ConfigOrigin::Cached) << "an unreadable server counts as unreachable";
    EXPECT_TRUE(logs.Contains("is not a JSON object"));
}

TEST_F(RemoteConfigServiceTest, TheServerFileCanBeChosen) {
    Write("elsewhere.json", R"({"Key": "value"})");
    engine::EngineConfig config;
    engine = std::make_unique<engine::Engine>(config);  // no data directory: no server, no cache
    auto& service = engine->GetSubsystem<RemoteConfigService>();
    EXPECT_TRUE(service.serverFile.empty());
    service.serverFile = data.Path() / "elsewhere.json";
    std::optional<ConfigOrigin> origin;
    service.FetchCompleted.Subscribe(
        [&](const engine::services::ConfigResponse& r) { origin = r.requestOrigin; });
    service.FetchConfigs({}, {});
    // FetchConfigs only starts the work; the delivery comes with the ticks.
    EXPECT_TRUE(service.IsFetching());
    for (int i = 0; i < 40; ++i)
        engine->Tick(0.02f);
    EXPECT_EQ(origin, ConfigOrigin::Remote);
    EXPECT_EQ(service.AppConfig().GetString("Key"), "value");
}

TEST_F(RemoteConfigServiceTest, AValueNestedAQuarterMillionLevelsDeepIsRefusedWithoutACrash) {
    // Three nested arrays are accepted and become the cache, so the refusal below has something to
    // fall back on.
    Write(RemoteConfigService::SERVER_FILE_NAME, R"({"Key": [[["deep enough"]]]})");
    EXPECT_EQ(Fetch(), ConfigOrigin::Remote);
    const std::size_t levels = 250'000;
    Write(RemoteConfigService::SERVER_FILE_NAME,
          "{\"Key\": 1, \"Deep\": " + std::string(levels, '[') + std::string(levels, ']') + "}");
    EXPECT_EQ(Fetch(), ConfigOrigin::Cached) << "refused like any unreadable server file";
    // The deep file has 1 for Key, so the old value proves that nothing of the refused file got
    // through.
    EXPECT_EQ(Config().GetString("Key"), R"([[["deep enough"]]])");
    EXPECT_TRUE(logs.Contains("nested deeper than 64 levels"));
}

// What stands in for the server file is read only when it is a regular file of at most 1 MiB:
// a FIFO or a device can neither hang the fetch nor fill the memory, and the fetch says why.
TEST_F(RemoteConfigServiceTest, OnlyARegularFileOfBoundedSizeIsRead) {
    Write(RemoteConfigService::SERVER_FILE_NAME, R"({"Key": "cached"})");
    ASSERT_EQ(Fetch(), ConfigOrigin::Remote);
    const auto server = data.Path() / RemoteConfigService::SERVER_FILE_NAME;
    // The last file would parse, being 2 MiB of spaces before an empty object, so its size alone
    // is the reason for the refusal.
    const std::pair<std::function<void()>, const char*> kinds[] = {
        {[&] { std::filesystem::create_symlink("/dev/zero", server); }, "not a regular file"},
        {[&] { std::filesystem::create_symlink("/dev/urandom", server); }, "not a regular file"},
        {[&] { ASSERT_EQ(::mkfifo(server.c_str(), 0600), 0); }, "not a regular file"},
        {[&] { Write(RemoteConfigService::SERVER_FILE_NAME, std::string(2 << 20, ' ') + "{}"); },
         "larger than 1 MiB"},
    };
    for (const auto& [make, why] : kinds) {
        // Clears what the row before left: create_symlink and mkfifo fail on a path that exists,
        // and Write would follow a leftover link or wait on a FIFO.
        std::filesystem::remove(server);
        make();
        EXPECT_EQ(Fetch(), ConfigOrigin::Cached) << why;
        EXPECT_EQ(Config().GetString("Key"), "cached");
        EXPECT_TRUE(logs.Contains(why)) << why;
    }
}

// The cache holds what the server told this player; it is written like the preferences.
TEST_F(RemoteConfigServiceTest, TheCacheIsPrivateAndWrittenWhole) {
    Write(RemoteConfigService::SERVER_FILE_NAME, R"({"Key": "value"})");
    ASSERT_EQ(Fetch(), ConfigOrigin::Remote);
    const auto cache = data.Path() / RemoteConfigService::CACHE_FILE_NAME;
    struct stat info {};
    ASSERT_EQ(::stat(cache.c_str(), &info), 0);
    // The mask leaves the permission bits: read and write for the owner, nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A leftover .tmp file would mean the write was not carried through to the final name.
    EXPECT_FALSE(std::filesystem::exists(cache.string() + ".tmp"));
}

}  // namespace
}  // namespace hexfall::test
