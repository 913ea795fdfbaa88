/*
 * Checks that a bots-only arena match is decided by its seed and that its result holds together.
 * One path runs the arena directly and compares result structures; the other goes through the
 * option parser and the game's entry point and compares captured text. Both repeat a run with the
 * same seed, so state carried over within the process and affecting play would show as a
 * difference.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/bots_arena.hpp"
#include "app/game_app.hpp"
#include "app/options.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

// Builds a new arena for the call, so the seed is the one setting that varies between results.
ArenaResult Play(std::uint64_t seed) {
    ArenaSettings settings;
    settings.assetDir = AssetDir();
    settings.seed = seed;
    BotsArena arena(settings);
    return arena.Run();
}

// Times are compared exactly: the same seed must repeat the simulation, not come close to it. The
// size check comes first because the loop indexes both lists; when it fails it leaves this helper,
// not the calling test.
void ExpectSameMatch(const ArenaResult& a, const ArenaResult& b) {
    ASSERT_EQ(a.eliminations.size(), b.eliminations.size());
    for (std::size_t i = 0; i < a.eliminations.size(); ++i) {
        EXPECT_EQ(a.eliminations[i].name, b.eliminations[i].name) << "elimination " << i;
        EXPECT_EQ(a.eliminations[i].place, b.eliminations[i].place) << "elimination " << i;
        EXPECT_EQ(a.eliminations[i].time, b.eliminations[i].time) << "elimination " << i;
    }
    EXPECT_EQ(a.winner.name, b.winner.name);
    EXPECT_EQ(a.winner.difficulty, b.winner.difficulty);
}

TEST(BotsArenaTest, TwentyOneBotsPlayDownToOneTheSameWayForTheSameSeed) {
    LogCapture logs;
    const ArenaResult first = Play(42);
    const ArenaResult again = Play(42);
    ExpectSameMatch(first, again);

    EXPECT_FALSE(first.timedOut);
    ASSERT_EQ(first.eliminations.size(), 20u);
    for (std::size_t i = 0; i < first.eliminations.size(); ++i) {
        // The first bot out gets place 21 and the twentieth, i = 19, gets 2, leaving 1 for the
        // winner.
        EXPECT_EQ(first.eliminations[i].place, 21 - static_cast<int>(i));
        if (i > 0) {
            EXPECT_GE(first.eliminations[i].time, first.eliminations[i - 1].time);
        }
    }
    EXPECT_EQ(first.winner.place, 1);
    EXPECT_GE(first.winner.time, first.eliminations.back().time);
    // Every bot that fell reported it exactly once; the winner never did.
    int fell = 0;
    for (int reports : first.deathReports) {
        // The sum alone would also be 20 if one bot reported twice and another not at all; this
        // limit rules that out.
        EXPECT_LE(reports, 1);
        fell += reports;
    }
    EXPECT_EQ(fell, 20);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);

    // Another seed is another match.
    const ArenaResult other = Play(43);
    EXPECT_EQ(other.eliminations.size(), 20u);
    // Place numbers run the same way for both seeds, so the winner's name and the times are
    // compared instead.
    bool differs = other.winner.name != first.winner.name;
    for (std::size_t i = 0; i < other.eliminations.size() && !differs; ++i)
        differs = other.eliminations[i].time != first.eliminations[i].time;
    EXPECT_TRUE(differs);
}

/// What `hexfall <arguments>` prints on stdout, and its exit code.
std::pair<std::string, int> RunCommandLine(std::vector<const char*> arguments) {
    // The parser expects the program name in front, as in argv.
    arguments.insert(arguments.begin(), "hexfall");
    const ParseResult parsed =
        ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
    // Returns before output capture starts, so a refused command line leaves no capture open.
    if (!parsed.options)
        return {"", parsed.exitCode};
    Options options = *parsed.options;
    options.assetDir = AssetDir();
    ::testing::internal::CaptureStdout();
    const int code = RunGame(options);
    return {::testing::internal::GetCapturedStdout(), code};
}

TEST(BotsArenaTest, TheCommandLinePrintsEachEliminationAndTheWinsByDifficulty) {
    LogCapture logs;
    const auto [out, code] = RunCommandLine({"--headless", "--bots-only", "--seed", "9"});
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("Match 1: seed 9, level "), std::string::npos) << out;
    EXPECT_NE(out.find(" wins"), std::string::npos) << out;
    EXPECT_NE(out.find("Wins by difficulty over 1 match: Easy "), std::string::npos) << out;
    // A header, twenty eliminations, the winner and the summary.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 23) << out;
    EXPECT_EQ(RunCommandLine({"--headless", "--bots-only", "--seed", "9"}).first, out);

    EXPECT_EQ(RunCommandLine({"--headless", "--matches", "3"}).second, 2);  // needs --bots-only
    // Without --headless the match is watched in a window: with a display it runs its frames.
    if (std::getenv("DISPLAY")) {
        EXPECT_EQ(RunCommandLine({"--bots-only", "--seed", "9", "--frames", "30"}).second, 0);
    }
}

}  // namespace
}  // namespace hexfall::test
