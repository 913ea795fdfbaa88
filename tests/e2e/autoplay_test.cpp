/*
 * Plays whole matches through the command line with automatic play and compares three accounts of
 * them: the printed match lines, the saved record and the analytics log. Wins counted from the
 * printed lines must equal the stored level index, and the outcome on a line must equal that of
 * the finish event at the same position. A second run with the same seed and its own data folder
 * must then print the same opening matches.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game_app.hpp"
#include "app/options.hpp"
#include "tests/e2e/run_in_process.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/sanitized.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

// Line ends are dropped, empty lines are kept, and a last line without a line end still counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// rfind with position 0 is a prefix test, so a line that mentions a match further in is not picked
// up. Output order is kept, which lets the test pair line i with match i + 1.
std::vector<std::string> MatchLines(const std::string& out) {
    std::vector<std::string> lines;
    for (const std::string& line : Lines(out))
        if (line.rfind("Match ", 0) == 0)
            lines.push_back(line);
    return lines;
}

// The value under god is a string that itself holds JSON, hence the second parse. A missing file
// or key throws, which fails the calling test.
nlohmann::json StoredRecord(const std::filesystem::path& dir) {
    std::ifstream in(dir / "prefs.json");
    const nlohmann::json prefs = nlohmann::json::parse(in);
    return nlohmann::json::parse(prefs.at("god").get<std::string>());
}

/// The events that reached the provider that keeps every parameter, in the order they came.
std::vector<nlohmann::json> Events(const std::filesystem::path& dir, const std::string& name) {
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(in, line);) {
        nlohmann::json event = nlohmann::json::parse(line);
        if (event.at("provider") == "appmetrica" && event.at("name") == name)
            events.push_back(std::move(event));
    }
    return events;
}

// The game plays itself through its real windows and the scene reload, match after match: the
// printed results, the stored record and the analytics log tell the same story, and the same
// seed tells it the same way.
TEST(AutoplayTest, WholeMatchesThroughTheWindowsAgreeWithTheRecordAndTheAnalytics) {
    // Thirty matches pass every threshold of the designer data (boosters, offer, interstitials,
    // rate-us, harder bots); the replay of the first eight shows the seed decides them.
    constexpr int kMatches = kSanitized ? 6 : 30;
    // Must not exceed kMatches, because the replay is compared with this many lines from the start
    // of the first run.
    constexpr int kReplayed = kSanitized ? 3 : 8;
    const std::string matches = std::to_string(kMatches);
    const std::string replayed = std::to_string(kReplayed);
    LogCapture logs;
    TempDir first;
    TempDir second;
    // Named strings keep the text alive: the argument list takes bare pointers from c_str().
    const std::string firstDir = first.Path().string();
    const std::string secondDir = second.Path().string();
    const auto [out, code] =
        RunCommandLine({"--headless", "--autoplay", "--matches", matches.c_str(), "--seed", "1",
                        "--data-dir", firstDir.c_str()});
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = MatchLines(out);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kMatches)) << out;
    for (int i = 0; i < kMatches; ++i) {
        const std::string prefix =
            "Match " + std::to_string(i + 1) + ": attempt " + std::to_string(i + 1) + ", level ";
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].rfind(prefix, 0), 0u) << lines[i];
    }

    const nlohmann::json god = StoredRecord(first.Path());
    EXPECT_EQ(god.at("_attemptsCount"), kMatches);
    int wins = 0;
    // The " of " after the number keeps places 10 to 19 from counting as place 1.
    for (const std::string& line : lines)
        wins += line.find(", place 1 of ") != std::string::npos;
    EXPECT_EQ(god.at("_currentLevelIndex"), wins) << "a win moves the level on, a loss does not";

    const auto starts = Events(first.Path(), "attempt_start");
    const auto finishes = Events(first.Path(), "attempt_finish");
    ASSERT_EQ(starts.size(), static_cast<std::size_t>(kMatches));
    ASSERT_EQ(finishes.size(), static_cast<std::size_t>(kMatches));
    for (int i = 0; i < kMatches; ++i) {
        const auto& finish = finishes[static_cast<std::size_t>(i)];
        EXPECT_EQ(starts[static_cast<std::size_t>(i)]["params"]["attempt"]["value"], i + 1);
        EXPECT_EQ(finish["params"]["attempt"]["value"], i + 1);
        const bool won =
            lines[static_cast<std::size_t>(i)].find(", place 1 of ") != std::string::npos;
        EXPECT_EQ(finish["params"]["result"]["value"], won ? "win" : "loose") << lines[i];
    }
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);

    const auto again = RunCommandLine({"--headless", "--autoplay", "--matches", replayed.c_str(),
                                       "--seed", "1", "--data-dir", secondDir.c_str()});
    // The replay asks for fewer matches, so agreement also shows that the requested number does
    // not change how these matches go.
    EXPECT_EQ(MatchLines(again.first),
              std::vector<std::string>(lines.begin(), lines.begin() + kReplayed));
}

TEST(AutoplayTest, MatchesNeedAModeThatPlaysMatches) {
    // Exit code 2 for both: a match count without a mode, then two modes that exclude each other.
    EXPECT_EQ(RunCommandLine({"--headless", "--matches", "3"}).second, 2);
    EXPECT_EQ(RunCommandLine({"--headless", "--autoplay", "--bots-only"}).second, 2);
}

}  // namespace
}  // namespace hexfall::test
