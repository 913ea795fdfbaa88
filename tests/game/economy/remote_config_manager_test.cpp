/*
 * Follows a skin schedule from a server file through the fetch and RemoteConfigManager into the
 * catalogue's current schedule, and from there to the skins a player may get. Tests write
 * remote_config.json before booting and let simulated time pass for the fetch, or hand text
 * straight to the manager. A value fresh from the server replaces the schedule; cached, default or
 * malformed values leave it as it was.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/remote_config_service.hpp"
#include "game/economy/remote_config_manager.hpp"
#include "tests/game/economy/economy_services_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::RemoteConfigManager;
using vinto::game::Data::SkinType;

constexpr const char* kKey = "SkinsFilterByAttemptsCount_android";

class RemoteConfigTest : public EconomyServicesTest {
  protected:
    RemoteConfigTest() {
        // The base fixture's hook is copied before it is replaced and is called first, so its
        // managers are added before the remote-config manager.
        auto addSkins = afterCoreManagers;
        afterCoreManagers = [this, addSkins](vinto::core::Managers::GameManager& r) {
            addSkins(r);
            remote = r.AddManager<RemoteConfigManager>();
        };
    }
    /// Writes the server's file: `value` as the key's text.
    void Serve(const std::string& value) {
        // The value is stored as a JSON string, so a schedule is encoded twice: array text inside
        // the file's own JSON.
        nlohmann::json file{{kKey, value}};
        std::ofstream(data.Path() / "remote_config.json") << file.dump();
    }
    /// Boots and lets the fetch complete.
    void BootAndFetch() {
        Boot();
        // The extra 0.1 seconds carry the run past the service's delay.
        Run(engine->GetSubsystem<engine::services::RemoteConfigService>().fetchDelaySeconds + 0.1);
    }
    /// The schedule as "Ident:attempts" ("-" for an entry without a skin).
    std::vector<std::string> Schedule() {
        std::vector<std::string> entries;
        // Entries without a skin are shown too, so tests can see that an unknown identifier keeps
        // its place.
        for (const auto& e : catalogue->GameParams.CurrentSkinsFilterByAttemptsCount)
            entries.push_back((e.SkinResourceStaticData ? e.SkinResourceStaticData->Ident : "-") +
                              ":" + std::to_string(e.AttemptsCount));
        return entries;
    }
    bool Warned(const std::string& fragment) {
        for (const auto& line : logs.Lines())
            if (line.level == engine::LogLevel::Warning &&
                line.text.find(fragment) != std::string::npos)
                return true;
        return false;
    }

    RemoteConfigManager* remote = nullptr;
};

TEST_F(RemoteConfigTest, AServerValueReplacesTheScheduleInOrder) {
    Serve(
        R"([{"Ident":"D","Attempt":3},{"Ident":"Nobody","Attempt":1},{"Ident":"D","Attempt":8}])");
    Boot();
    EXPECT_EQ(Schedule(), std::vector<std::string>{"C:5"}) << "the default until the fetch ends";
    Run(0.5);
    EXPECT_EQ(Schedule(), (std::vector<std::string>{"D:3", "-:1", "D:8"}));
    God().SetAttemptsCount(5);
    // At 5 attempts the entry D:3 has passed but D:8 still holds D back. C's default entry is
    // gone, so three of the four skins are available.
    const auto available = skins->GetAvailableSkins(SkinType::Skin);
    EXPECT_EQ(available.size(), 3u)
        << "C is free now; D waits for 8; the unknown entry holds nothing";
}

TEST_F(RemoteConfigTest, AnEmptyServerArrayFreesEverySkin) {
    // An empty array is a valid schedule without restrictions, unlike the empty text, which is
    // refused below.
    Serve("[]");
    BootAndFetch();
    EXPECT_TRUE(Schedule().empty());
    EXPECT_EQ(skins->GetAvailableSkins(SkinType::Skin).size(), 4u);
}

TEST_F(RemoteConfigTest, CachedAndDefaultDeliveriesChangeNothing) {
    BootAndFetch();  // no server, no cache: defaults
    EXPECT_EQ(Schedule(), std::vector<std::string>{"C:5"});

    Serve("[]");
    // The engine is destroyed before the next boot, while the data folder stays, so the cache file
    // carries over from one start to the next.
    engine.reset();
    BootAndFetch();  // from the server, and cached
    EXPECT_TRUE(Schedule().empty());
    ASSERT_TRUE(std::filesystem::exists(data.Path() / "remote_config.cache.json"));

    std::filesystem::remove(data.Path() / "remote_config.json");
    engine.reset();
    BootAndFetch();  // the server is gone: the cached value is delivered, and ignored
    // Shows that the cached value did arrive, so the unchanged schedule below comes from ignoring
    // it and not from a missing delivery.
    EXPECT_TRUE(
        engine->GetSubsystem<engine::services::RemoteConfigService>().AppConfig().HasKey(kKey));
    EXPECT_EQ(Schedule(), std::vector<std::string>{"C:5"});
}

TEST_F(RemoteConfigTest, UntrustedTextThatIsNoScheduleLeavesItAsItWas) {
    struct Case {
        std::string text;
        const char* reason;
    };
    const std::size_t levels = 1'000'000;
    // A text is taken whole or not at all: where entry 0 is valid and entry 1 is not, C stays at 5
    // and does not become 0. The deep nesting is refused by a depth limit, with a reason in the
    // log like the others.
    const std::vector<Case> cases{
        {"", "holds no array"},
        {"{\"Ident\":\"C\"}", "holds no array"},
        {"[{\"Ident\":\"C\",\"Attempt\":1}", "not JSON"},
        {"{\"a\":[1]}", "not a JSON array"},
        {"[], \"Array\": [{\"Ident\":\"C\",\"Attempt\":0}]", "not JSON"},
        {"[1]", "entry 0 is not an object"},
        {"[{\"Ident\":\"C\",\"Attempt\":0},{\"Ident\":5,\"Attempt\":1}]",
         "entry 1: \"Ident\" must be a string"},
        {"[{\"Ident\":\"C\"}]", "\"Attempt\" must be a whole number"},
        {"[{\"Ident\":\"C\",\"Attempt\":\"5\"}]", "\"Attempt\" must be a whole number"},
        {"[{\"Ident\":\"C\",\"Attempt\":1.5}]", "\"Attempt\" must be a whole number"},
        {"[{\"Ident\":\"C\",\"Attempt\":99999999999}]", "\"Attempt\" is out of range"},
        {std::string(levels, '[') + std::string(levels, ']'), "nested deeper than 64 levels"},
    };
    Boot();
    for (const Case& c : cases) {
        // Shortened because the nested case is two million characters long.
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_FALSE(remote->ApplySkinsFilter(c.text));
        EXPECT_EQ(Schedule(), std::vector<std::string>{"C:5"});
        EXPECT_TRUE(Warned(c.reason)) << "the reason is logged";
    }
    // Negative attempts and unknown members are accepted, so a server may add fields without
    // having its schedule refused.
    EXPECT_TRUE(remote->ApplySkinsFilter(R"([{"Ident":"C","Attempt":-1,"Note":"extra"}])"));
    EXPECT_EQ(Schedule(), std::vector<std::string>{"C:-1"});
}

TEST_F(RemoteConfigTest, AServerFileThatIsNoConfigurationIsIgnored) {
    std::ofstream(data.Path() / "remote_config.json") << "{ not json";
    BootAndFetch();
    EXPECT_EQ(Schedule(), std::vector<std::string>{"C:5"});
    EXPECT_TRUE(Warned("remote_config.json is not JSON"));
}

TEST_F(RemoteConfigTest, AServerFileMayHoldTheArrayItself) {
    // Here the key holds a real JSON array, not a string with array text as Serve() writes it;
    // both forms must give a schedule.
    std::ofstream(data.Path() / "remote_config.json")
        << nlohmann::json{{kKey, {{{"Ident", "B"}, {"Attempt", 2}}}}}.dump();
    BootAndFetch();
    EXPECT_EQ(Schedule(), std::vector<std::string>{"B:2"});
}

}  // namespace
}  // namespace hexfall::test
