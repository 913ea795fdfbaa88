/*
 * Checks the balance report from its arithmetic up to the finished file. The interval, the rows
 * and the win tally are tried on hand-made data, then the program is run as a separate process and
 * its CSV is read back. The same match feeds both the rows and the tally, and the order of its
 * places, from first out to winner, matters to both.
 */
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/balance_report.hpp"
#include "tests/e2e/hexfall_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Level::BotDifficult;

TEST(BalanceReportTest, TheWilsonIntervalMatchesKnownValues) {
    struct Case {
        int wins;
        int attempts;
        double low;
        double high;
    };
    // Worked out separately from the closed form with z = 1.959964; 0 of n and n of n reach the
    // edges without leaving [0, 1], where the normal approximation would collapse to a point.
    const std::vector<Case> cases = {
        {0, 10, 0.0, 0.277533},
        {10, 10, 0.722467, 1.0},
        {5, 10, 0.236593, 0.763407},
        {1, 20, 0.008881, 0.236131},
        {50, 100, 0.403832, 0.596168},
        {333, 1000, 0.304478, 0.362800},
        {0, 0, 0.0, 1.0},
    };
    // For 0 wins the upper end is z² / (n + z²): 3.8415 / 13.8415 = 0.2775 with n = 10. With no
    // attempts nothing is known, and the interval is the whole of [0, 1].
    for (const Case& c : cases) {
        const Interval interval = Wilson95(c.wins, c.attempts);
        EXPECT_NEAR(interval.low, c.low, 1e-5) << c.wins << " of " << c.attempts;
        EXPECT_NEAR(interval.high, c.high, 1e-5) << c.wins << " of " << c.attempts;
    }
}

TEST(BalanceReportTest, EachEliminationIsOneRowAndTheWinnerCountsOnceForItsDifficulty) {
    BotsOnlyMatch match;
    match.bots = 3;
    // Listed in the order the bots go out, so the last entry is the winner. Rows keep this order,
    // leave the name out and print the time with three decimals.
    match.places = {{3, "Ann", BotDifficult::Easy, 4.25, 2},
                    {2, "Bob", BotDifficult::Hard, 10.0, 4},
                    {1, "Cy", BotDifficult::Normal, 12.5, 1}};
    std::ostringstream csv;
    WriteReportHeader(csv);
    WriteReportRows(csv, 7, 42, match);
    EXPECT_EQ(csv.str(),
              "match,seed,place,difficulty,time,floor\n"
              "7,42,3,Easy,4.250,2\n"
              "7,42,2,Hard,10.000,4\n"
              "7,42,1,Normal,12.500,1\n");

    WinTally tally;
    tally.Add(match);
    match.places.pop_back();  // a match Hard wins, with no Normal bot
    tally.Add(match);
    // Index order is Easy, Normal, Hard. The second match counts for Hard although its bot holds
    // place 2: the tally takes the last entry as the winner. Normal had a bot in one of the two
    // matches, hence one attempt.
    EXPECT_EQ(tally.wins, (std::array<int, 3>{0, 1, 1}));
    EXPECT_EQ(tally.attempts, (std::array<int, 3>{2, 1, 2}));
    const std::string summary = WinRateSummary(tally);
    // One win in one attempt gives a low end of 1 / (1 + 3.8415) = 0.207.
    EXPECT_NE(summary.find("Normal  1 of 1  100.0 %  [20.7 %, 100.0 %]"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("Easy    0 of 2    0.0 %  [0.0 %, 65.8 %]"), std::string::npos)
        << summary;
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(BalanceReportTest, TheCommandLineWritesOneRowPerEliminationAndRefusesAPathItCannotWrite) {
    TempDir dir;
    const std::filesystem::path report = dir.Path() / "balance.csv";
    const ProcessResult run =
        RunHexfall({"--headless", "--bots-only", "--matches", "2", "--seed", "5", "--data-dir",
                    (dir.Path() / "data").string(), "--report", report.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Win rate by difficulty (95 % Wilson interval):"), std::string::npos)
        << run.out;
    const std::vector<std::string> lines = Lines(report);
    // A header and 21 rows for each of two matches make 43 lines. Row 21 is the first match's
    // winner and row 22 the first bot out of the second; both matches carry the seed of the run.
    ASSERT_EQ(lines.size(), 1u + 2u * 21u);
    EXPECT_EQ(lines[0], "match,seed,place,difficulty,time,floor");
    EXPECT_EQ(lines[1].rfind("1,5,21,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[21].rfind("1,5,1,", 0), 0u) << lines[21];
    EXPECT_EQ(lines[22].rfind("2,5,21,", 0), 0u) << lines[22];
    EXPECT_EQ(lines[42].rfind("2,5,1,", 0), 0u) << lines[42];
    // The floor a bot fell from is one of the arena's five, and the falls spread over them.
    std::set<int> floors;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Floor is the last column, so the number is the text after the last comma.
        const int floor = std::stoi(lines[i].substr(lines[i].rfind(',') + 1));
        EXPECT_GE(floor, 0) << lines[i];
        EXPECT_LE(floor, 4) << lines[i];
        floors.insert(floor);
    }
    EXPECT_GE(floors.size(), 3u);

    const std::filesystem::path missing = dir.Path() / "no-such-folder" / "balance.csv";
    const ProcessResult refused =
        RunHexfall({"--headless", "--bots-only", "--data-dir", (dir.Path() / "data").string(),
                    "--report", missing.string()});
    // A report that cannot be written ends the run with 1, apart from the 2 used for options that
    // do not fit together.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("hexfall: --report: cannot write " + missing.string()),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(missing));

    EXPECT_EQ(RunHexfall({"--headless", "--report", report.string()}).exitCode, 2);  // needs a mode
}

}  // namespace
}  // namespace hexfall::test
