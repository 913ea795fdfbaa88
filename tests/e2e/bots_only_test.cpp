/*
 * Plays bots-only matches inside the booted game, two in a row in one engine for the main check,
 * and tests the order of places, the times and the repeatability by seed. Frames are driven by
 * hand: the engine is ticked, then the match collector gets its turn, until the asked number of
 * matches is done. The second test checks such play as text printed by the command line.
 */
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/bots_only.hpp"
#include "app/game_app.hpp"
#include "app/options.hpp"
#include "tests/e2e/run_in_process.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

/// Bots-only matches through the game's own match director, headless, from a fresh data folder.
std::vector<BotsOnlyMatch> Play(std::uint64_t seed, int count) {
    // Declared before the engine and so destroyed after it: the folder object outlives the game
    // that uses it.
    TempDir data;
    Options options;
    options.headless = true;
    options.seed = seed;
    options.assetDir = AssetDir();
    options.dataDir = data.Path();
    std::unique_ptr<engine::Engine> engine = BootGame(options);
    BotsOnlyMatches matches(*engine, count);
    // A generous bound: a match lasts a few game minutes.
    for (int frame = 0; frame < 60 * 60 * 20 * count && !matches.Done(); ++frame) {
        // The collector runs after the tick, on the state the frame has left. The bound is 72000
        // frames per match; reaching it ends the loop without Done, which is why the test checks
        // how many matches it got.
        engine->Tick(kHeadlessFrameDelta);
        matches.AfterTick();
    }
    return matches.Played();
}

// The level must agree as well as the places, and times are compared without tolerance.
void ExpectSameMatch(const BotsOnlyMatch& a, const BotsOnlyMatch& b) {
    ASSERT_EQ(a.places.size(), b.places.size());
    EXPECT_EQ(a.level, b.level);
    for (std::size_t i = 0; i < a.places.size(); ++i) {
        EXPECT_EQ(a.places[i].name, b.places[i].name) << "place " << i;
        EXPECT_EQ(a.places[i].place, b.places[i].place) << "place " << i;
        EXPECT_EQ(a.places[i].difficulty, b.places[i].difficulty) << "place " << i;
        EXPECT_EQ(a.places[i].time, b.places[i].time) << "place " << i;
    }
}

TEST(BotsOnlyTest, TheBotsPlayDownToOneTheSameWayForTheSameSeedAndTheNextMatchFollows) {
    LogCapture logs;
    const std::vector<BotsOnlyMatch> first = Play(42, 2);
    const std::vector<BotsOnlyMatch> again = Play(42, 2);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(again.size(), 2u);
    ExpectSameMatch(first[0], again[0]);
    // The second match follows the first in the same engine, so this also covers the hand-over
    // between them.
    ExpectSameMatch(first[1], again[1]);

    for (const BotsOnlyMatch& match : first) {
        ASSERT_GT(match.bots, 1);
        // Every bot gets one place, counted from the back; the winner is last and best.
        ASSERT_EQ(static_cast<int>(match.places.size()), match.bots);
        for (std::size_t i = 0; i < match.places.size(); ++i) {
            // With match.bots at 21, index 0 holds place 21 and index 20 holds place 1.
            EXPECT_EQ(match.places[i].place, match.bots - static_cast<int>(i));
            if (i > 0) {
                EXPECT_GE(match.places[i].time, match.places[i - 1].time);
            }
        }
    }
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);

    // Another seed is another match.
    const std::vector<BotsOnlyMatch> other = Play(43, 1);
    ASSERT_EQ(other.size(), 1u);
    // The last entry is the winner. If the names agree, one differing time is enough.
    bool differs = other[0].places.back().name != first[0].places.back().name;
    for (std::size_t i = 0; i < other[0].places.size() && !differs; ++i)
        differs = other[0].places[i].time != first[0].places[i].time;
    EXPECT_TRUE(differs);
}

TEST(BotsOnlyTest, TheCommandLinePrintsEachEliminationAndTheWinsByDifficulty) {
    LogCapture logs;
    TempDir data;
    const std::string dir = data.Path().string();
    const auto [out, code] =
        RunCommandLine({"--headless", "--bots-only", "--seed", "9", "--data-dir", dir.c_str()});
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("Match 1: level "), std::string::npos) << out;
    EXPECT_NE(out.find(" wins"), std::string::npos) << out;
    EXPECT_NE(out.find("Wins by difficulty over 1 match: Easy "), std::string::npos) << out;
    // Same seed and same data folder: whatever the first run saved there must not change the
    // printed text.
    EXPECT_EQ(
        RunCommandLine({"--headless", "--bots-only", "--seed", "9", "--data-dir", dir.c_str()})
            .first,
        out);

    EXPECT_EQ(RunCommandLine({"--headless", "--matches", "3"}).second, 2);  // needs a mode
    // Without --headless the match is watched in a window: with a display it runs its frames.
    if (std::getenv("DISPLAY")) {
        EXPECT_EQ(RunCommandLine(
                      {"--bots-only", "--seed", "9", "--frames", "30", "--data-dir", dir.c_str()})
                      .second,
                  0);
    }
}

}  // namespace
}  // namespace hexfall::test
