/*
 * Checks how player records travel between the dynamic container and the JSON store file across
 * starts of the game. A change is saved as text under its own key right away, while the flush to
 * disk waits for a quiet moment. The fixture's build function fills the static catalogue, Boot and
 * Restart bring the game up, and the tests then read the container, the stored text or the files
 * themselves. The recovery tests damage the store before a start, either the whole file or the
 * value of a single key, and check which copy is used.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/managers/server_manager.hpp"
#include "tests/support/persistence_registry.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Data::Dynamic::DynamicDataContainer;
using vinto::core::Data::Static::StaticDataContainer;
using vinto::core::Data::Static::Privacy::PrivacyStatus;

class ServerManagerTest : public PersistenceRegistry<StaticDataContainer, DynamicDataContainer> {
  protected:
    ServerManagerTest() {
        // Held as a function so a test can swap the catalogue between two starts, as the Patch
        // test does. Welcome yields exactly 100 Coins, so a balance of 100 means it was granted
        // once.
        build = [](StaticDataContainer& c) {
            AddResource(c, "Coins");
            auto& welcome = AddChest(c, "Welcome", {Reward(ItemType::Resource, "Coins", 100, 100)});
            c.BaseParams.UserFirstInitChests = {&welcome};
        };
    }

    std::filesystem::path StoreFile() const { return data.Path() / "prefs.json"; }

    // The temporary stream closes at the end of the statement, so the file is complete before a
    // following Boot reads it.
    void WriteStore(const std::filesystem::path& file, const nlohmann::json& values) {
        std::ofstream(file) << values.dump();
    }

    // Matches by prefix, so whatever follows "unreadable-" in the name does not matter. Directory
    // order is unspecified, so callers check that there is one file before they index the result.
    std::vector<std::filesystem::path> KeptAside(const std::string& key) const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
            if (entry.path().filename().string().starts_with("prefs.json." + key + ".unreadable-"))
                files.push_back(entry.path());
        return files;
    }

    // Stream buffer iterators keep whitespace, so the text compares exactly; a missing file reads
    // as an empty string.
    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // 777 differs from the 100 Coins of a first start, so the balance tells a restored record from
    // a fresh grant.
    static constexpr const char* kGood =
        R"({"_items":[{"Type":0,"Ident":"Coins","Amount":777}],"_name":"Saved"})";
};

TEST_F(ServerManagerTest, EveryChangeIsWrittenAtOnceAndABurstIsFlushedOnce) {
    Boot();
    // Lets the writes made during the start reach the disk first, so the count taken next covers
    // none of them.
    Run(0.2);
    const auto flushes = engine->GetPrefs().FlushCount();
    auto& god = container->God();
    const auto before = logs.Lines().size();
    god.SetName("One");
    EXPECT_EQ(Stored("god"),
              R"({"_items":[{"Type":0,"Ident":"Coins","Amount":100}],"_name":"One"})");
    Run(0.06);
    god.SetName("Two");
    Run(0.06);
    god.AddItemAmount(ItemType::Resource, "Coins", 1);
    EXPECT_EQ(Stored("god"),
              R"({"_items":[{"Type":0,"Ident":"Coins","Amount":101}],"_name":"Two"})");
    // Each save logs the text it writes, so the two renames and the added coin must leave three
    // such lines.
    int written = 0;
    for (std::size_t i = before; i < logs.Lines().size(); ++i)
        written += logs.Lines()[i].text.starts_with(R"({"_items")");
    EXPECT_EQ(written, 3);
    // The writes fall at 0, 0.06 and 0.12 s. Now 0.20 s have passed since the first but 0.08 s
    // since the last, so a missing flush shows that each write restarts the 0.1 s wait. The next
    // 0.04 s take it to 0.12 s.
    Run(0.08);
    EXPECT_EQ(engine->GetPrefs().FlushCount(), flushes) << "0.1 s after the last write, not yet";
    Run(0.04);
    EXPECT_EQ(engine->GetPrefs().FlushCount(), flushes + 1);
    EXPECT_TRUE(logs.Contains("ServerManager.ForceSave"));
    // With no further change, a whole second must bring no second flush.
    Run(1.0);
    EXPECT_EQ(engine->GetPrefs().FlushCount(), flushes + 1);
    EXPECT_NE(ReadFile(StoreFile()).find("Two"), std::string::npos);
}

TEST_F(ServerManagerTest, FirstStartGrantsTheChestsOnceAndASecondStartReadsEverythingBack) {
    Boot();
    EXPECT_TRUE(server->UserLoaded());
    EXPECT_EQ(Stored("god"), R"({"_items":[{"Type":0,"Ident":"Coins","Amount":100}],"_name":""})");
    EXPECT_EQ(Stored("chests"),
              R"({"_chests":[{"Ident":"Welcome","Tries":1,"Count":1,"LastUpdateTime":1700000000,)"
              R"("partsCounts":[]}]})");
    EXPECT_FALSE(engine->GetPrefs().HasKey("privacy")) << "written only when it changes";
    container->Privacy.SetStatus(PrivacyStatus::Accepted);
    EXPECT_EQ(Stored("privacy"), R"({"_status":2})");

    Restart();
    bool loadedEvent = false;
    EXPECT_TRUE(server->UserLoaded());
    // Loading is already over here, so the flag staying false shows that a late subscriber is not
    // called back.
    server->OnUserLoaded.Subscribe([&] { loadedEvent = true; });
    EXPECT_EQ(container->God().GetResourceAmount("Coins"), 100) << "granted no second time";
    EXPECT_EQ(container->Chests.GetChestCounts("Welcome"), 1);
    EXPECT_EQ(container->Privacy.Status(), PrivacyStatus::Accepted);
    EXPECT_EQ(container->God().Statistics().LastLoginTime(), kStartSeconds);
    EXPECT_FALSE(loadedEvent);
}

TEST_F(ServerManagerTest, AChestAddedToTheFirstStartListLaterIsGrantedOnceToExistingPlayers) {
    Boot();
    // Makes this an existing player, whose chest record already counts Welcome, before the
    // catalogue changes.
    Restart();
    build = [](StaticDataContainer& c) {
        AddResource(c, "Coins");
        auto& welcome = AddChest(c, "Welcome", {Reward(ItemType::Resource, "Coins", 100, 100)});
        auto& patch = AddChest(c, "Patch", {Reward(ItemType::Resource, "Coins", 5, 5)});
        c.BaseParams.UserFirstInitChests = {&welcome};
        // Patch sits in a different list from Welcome, and both lists count at the start: 100 + 5
        // = 105, with Welcome not granted again.
        c.BaseParams.AndroidUserFirstInitChests = {&patch};
    };
    Restart();
    EXPECT_EQ(container->God().GetResourceAmount("Coins"), 105);
    Restart();
    EXPECT_EQ(container->God().GetResourceAmount("Coins"), 105);
}

TEST_F(ServerManagerTest, ATruncatedStoreFileFallsBackToThePreviousGoodFile) {
    Boot();
    container->God().SetName("Kept");
    Restart();  // the store file now has a previous copy
    container->God().SetName("Newer");
    // Longer than the 0.1 s flush delay, so "Newer" is in the store file and "Kept" in the copy
    // before it.
    Run(0.2);
    // Ends the engine before the file is damaged, so a later flush cannot write over the half
    // file.
    engine.reset();
    const std::string full = ReadFile(StoreFile());
    // Half of a JSON object lacks its closing brace, so the file as a whole fails to parse, not
    // just one key.
    std::ofstream(StoreFile(), std::ios::trunc) << full.substr(0, full.size() / 2);
    Boot();
    EXPECT_EQ(container->God().Name(), "Kept");
    EXPECT_EQ(container->God().GetResourceAmount("Coins"), 100);
    EXPECT_TRUE(logs.Contains("restored the previous good copy"));
}

TEST_F(ServerManagerTest, AnUnreadableKeyIsReplacedByItsPreviousCopyAndKeptAside) {
    WriteStore(StoreFile().string() + ".prev", {{"god", kGood}});
    // The file itself is valid JSON; just the value under "god" has text where a number belongs.
    // The chests record stays readable and counts Welcome as opened, so the restored 777 Coins do
    // not grow to 877.
    WriteStore(StoreFile(), {{"god", R"({"_items":[{"Type":0,"Ident":"Coins","Amount":"lots"}]})"},
                             {"chests", R"({"_chests":[{"Ident":"Welcome","Count":1}]})"}});
    Boot();
    EXPECT_EQ(container->God().Name(), "Saved");
    EXPECT_EQ(container->God().GetResourceAmount("Coins"), 777);
    EXPECT_TRUE(logs.Contains("stored 'god' is unreadable"));
    const auto aside = KeptAside("god");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), R"({"_items":[{"Type":0,"Ident":"Coins","Amount":"lots"}]})");
    // The good copy was written back, so it survives the flushes that rotate the files.
    Restart();
    Restart();
    EXPECT_EQ(container->God().GetResourceAmount("Coins"), 777);
    EXPECT_EQ(KeptAside("god").size(), 1u);
}

TEST_F(ServerManagerTest, AnUnreadableKeyWithoutAPreviousCopyIsKeptAsideAndStartedAfresh) {
    // One value is cut short and the other is no JSON at all, inside a store file that parses.
    // There is no .prev file to fall back on.
    WriteStore(StoreFile(), {{"god", "{\"_name\":"}, {"chests", "not json"}});
    Boot();
    EXPECT_TRUE(logs.Contains("stored 'god' is unreadable"));
    EXPECT_TRUE(logs.Contains("stored 'chests' is unreadable"));
    ASSERT_EQ(KeptAside("god").size(), 1u);
    ASSERT_EQ(KeptAside("chests").size(), 1u);
    EXPECT_EQ(ReadFile(KeptAside("god")[0]), "{\"_name\":");
    EXPECT_EQ(ReadFile(KeptAside("chests")[0]), "not json");
    // Treated as missing: a first start.
    EXPECT_EQ(container->God().GetResourceAmount("Coins"), 100);
    // The first start wrote a new chests record, so this one grants nothing and the balance stays
    // 100, not 200.
    Restart();
    EXPECT_EQ(container->God().GetResourceAmount("Coins"), 100);
    EXPECT_EQ(KeptAside("god").size(), 1u) << "nothing unreadable is left in the store";
}

TEST_F(ServerManagerTest, LoadAndSaveWorkOnAnyRecord) {
    Boot(false);
    vinto::core::Data::Dynamic::User::PrivacyData privacy;
    EXPECT_FALSE(server->Load("elsewhere", privacy));
    privacy.SetStatus(PrivacyStatus::NotAccepted);
    server->Save("elsewhere", privacy);
    EXPECT_EQ(Stored("elsewhere"), R"({"_status":1})");
    // A second, untouched object, so the status can come from nowhere but the store.
    vinto::core::Data::Dynamic::User::PrivacyData loaded;
    EXPECT_TRUE(server->Load("elsewhere", loaded));
    EXPECT_EQ(loaded.Status(), PrivacyStatus::NotAccepted);
    server->ClearAll();
    EXPECT_FALSE(engine->GetPrefs().HasKey("god"));
}

}  // namespace
}  // namespace hexfall::test
