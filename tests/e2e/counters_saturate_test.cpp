// Counters a match raises stay at the largest int once they get there.
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/run_in_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// A record played for years (or edited by hand): the attempts, the level and every chest's
// openings at the largest int. After a match none has wrapped to 0 or below.
TEST(CountersTest, AMatchLeavesCountersAtTheLargestIntWhereTheyAre) {
    TempDir data;
    nlohmann::json chests = nlohmann::json::array();
    const nlohmann::json catalogue = ReadJson(AssetDir() / "Resources" / "StaticData.json");
    for (const auto& chest : catalogue["ChestsStatic"])
        chests.push_back({{"Ident", chest["Ident"]},
                          {"Tries", INT_MAX},
                          {"Count", INT_MAX},
                          {"LastUpdateTime", 0},
                          {"partsCounts", nlohmann::json::array()}});
    const nlohmann::json god = {{"_attemptsCount", INT_MAX}, {"_currentLevelIndex", INT_MAX}};
    const nlohmann::json prefs = {{"god", god.dump()},
                                  {"chests", nlohmann::json{{"_chests", chests}}.dump()}};
    std::ofstream(data.Path() / "prefs.json") << prefs.dump();

    const std::string dir = data.Path().string();
    const auto [out, code] = RunCommandLine(
        {"--headless", "--autoplay", "--matches", "1", "--seed", "2", "--data-dir", dir.c_str()});
    ASSERT_EQ(code, 0) << out;

    const nlohmann::json saved = ReadJson(data.Path() / "prefs.json");
    const nlohmann::json savedGod = nlohmann::json::parse(saved["god"].get<std::string>());
    EXPECT_EQ(savedGod["_attemptsCount"], INT_MAX);
    EXPECT_EQ(savedGod["_currentLevelIndex"], INT_MAX);
    const nlohmann::json savedChests = nlohmann::json::parse(saved["chests"].get<std::string>());
    int opened = 0;
    for (const auto& chest : savedChests["_chests"]) {
        EXPECT_EQ(chest["Tries"], INT_MAX) << chest["Ident"];
        EXPECT_EQ(chest["Count"], INT_MAX) << chest["Ident"];
        opened += chest["LastUpdateTime"] != 0 ? 1 : 0;
    }
    EXPECT_GT(opened, 0) << "the match granted its place reward";
}

}  // namespace
}  // namespace hexfall::test
