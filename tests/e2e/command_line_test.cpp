// The `hexfall` executable as a person runs it: exit codes and what it prints.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/hexfall_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

/// A copy of the shipped assets whose designer catalogue is cut off mid-way.
class BrokenAssets {
  public:
    BrokenAssets() {
        std::filesystem::copy(AssetDir(), Path(), std::filesystem::copy_options::recursive);
        std::ofstream(Path() / "Resources" / "StaticData.json") << R"({"Levels": [)";
    }
    [[nodiscard]] std::filesystem::path Path() const { return _dir.Path() / "assets"; }

  private:
    TempDir _dir;
};

TEST(CommandLineTest, ABrokenAssetEndsEveryModeWithItsMessageAndExitCodeOne) {
    BrokenAssets assets;
    TempDir data;
    std::vector<std::vector<std::string>> modes = {
        {"--headless", "--frames", "5"},
        {"--headless", "--bots-only"},
    };
    if (std::getenv("DISPLAY")) {
        modes.push_back({"--frames", "5"});
        modes.push_back({"--bots-only", "--frames", "5"});
    }
    for (std::vector<std::string> arguments : modes) {
        std::string mode;
        for (const std::string& argument : arguments)
            mode += argument + " ";
        arguments.insert(arguments.end(),
                         {"--assets", assets.Path().string(), "--data-dir", data.Path().string()});
        const ProcessResult run = RunHexfall(arguments);
        EXPECT_EQ(run.signal, 0) << mode << run.err;
        EXPECT_EQ(run.exitCode, 1) << mode << run.err;
        EXPECT_NE(run.err.find("hexfall: cannot start: "), std::string::npos) << mode << run.err;
        EXPECT_NE(run.err.find("StaticData.json"), std::string::npos) << mode << run.err;
    }
}

TEST(CommandLineTest, AFinalSaveThatFailsIsReportedWithExitCodeOne) {
    TempDir dir;
    // Even root cannot write below a regular file: the data directory is unusable.
    const auto data = dir.Path() / "data";
    std::ofstream(data) << "not a directory";
    const ProcessResult run =
        RunHexfall({"--headless", "--frames", "30", "--data-dir", data.string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("hexfall: could not save progress to " + (data / "prefs.json").string() +
                           ": Not a directory\n"),
              std::string::npos)
        << run.err;

    TempDir writable;
    const ProcessResult saved =
        RunHexfall({"--headless", "--frames", "30", "--data-dir", writable.Path().string()});
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_TRUE(std::filesystem::exists(writable.Path() / "prefs.json"));
}

TEST(CommandLineTest, MalformedValuesAreUsageErrorsThatSayWhatIsExpected) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--quality", "bogus"}, "--quality: expected Low, Medium, High or Ultra (got \"bogus\")"},
        {{"--quality", "low"}, "--quality: expected Low, Medium, High or Ultra (got \"low\")"},
        {{"--after", "nan"}, "--after: expected a number of seconds, 0 or more (got \"nan\")"},
        {{"--after", "inf"}, "--after: expected a number of seconds, 0 or more (got \"inf\")"},
        {{"--after", "-1"}, "--after: expected a number of seconds, 0 or more (got \"-1\")"},
        {{"--frames", "0"}, "--frames: expected a whole number, 1 or more (got \"0\")"},
        {{"--frames", "2.5"}, "--frames: expected a whole number, 1 or more (got \"2.5\")"},
        {{"--frames", "10x"}, "--frames: expected a whole number, 1 or more (got \"10x\")"},
        {{"--bots-only", "--matches", "0"},
         "--matches: expected a whole number, 1 or more (got \"0\")"},
        {{"--ads", "sometimes"}, "--ads: expected always, never, delay or delay:<seconds>"},
        {{"--matches", "3"}, "--matches: needs --bots-only or --autoplay"},
        {{"--seed", "18446744073709551616"},
         "--seed: expected a whole number from 0 to 18446744073709551615 (got "
         "\"18446744073709551616\")"},
        {{"--seed", "-1"},
         "--seed: expected a whole number from 0 to 18446744073709551615 (got \"-1\")"},
        // An empty folder would be the home data directory, and an empty file name a window
        // that never takes its picture and so never ends.
        {{"--data-dir", ""}, "--data-dir: expected a folder, not an empty text"},
        {{"--screenshot", ""}, "--screenshot: expected a file name, not an empty text"},
        {{"--bots-only", "--report", ""}, "--report: expected a file name, not an empty text"},
        {{"--after", "2"}, "--after: needs --screenshot"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"--headless"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProcessResult run = RunHexfall(arguments);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_EQ(run.err, "hexfall: " + c.message + "\nRun 'hexfall --help' for usage.\n");
    }

    TempDir data;
    const ProcessResult valid =
        RunHexfall({"--headless", "--frames", "1", "--quality", "Low", "--seed",
                    "18446744073709551615", "--data-dir", data.Path().string()});
    EXPECT_EQ(valid.exitCode, 0) << valid.err;
}

TEST(CommandLineTest, TheHelpPromisesOnlyWhatHolds) {
    const ProcessResult help = RunHexfall({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // --bots-only runs in a window too, and the seed repeats a match only headless.
    EXPECT_EQ(help.out.find("needs --headless"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("with --headless the same seed replays the same match"),
              std::string::npos)
        << help.out;
    // Each option on one line with its own description, not a requirement squeezed in.
    EXPECT_EQ(help.out.find("Needs:"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("  --matches N    "), std::string::npos) << help.out;
}

TEST(CommandLineTest, AFirstStartShowsMilestonesAndProblemsAndTheDetailOnlyWhenVerbose) {
    const auto firstStart = [](std::vector<std::string> extra) {
        TempDir data;
        std::vector<std::string> arguments = {"--headless", "--frames", "120", "--data-dir",
                                              data.Path().string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return RunHexfall(arguments);
    };
    const std::string registered = "GameManager: core stage registered ";
    const std::string record = "{\"_items\":";

    const ProcessResult quiet = firstStart({});
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_NE(quiet.err.find("StaticData: "), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.find(registered), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.find(record), std::string::npos) << quiet.err;

    const ProcessResult verbose = firstStart({"--verbose"});
    EXPECT_EQ(verbose.exitCode, 0) << verbose.err;
    EXPECT_NE(verbose.err.find(registered + "vinto.core.Managers.ServerManager"), std::string::npos)
        << verbose.err;
    EXPECT_NE(verbose.err.find(record), std::string::npos) << verbose.err;
}

}  // namespace
}  // namespace hexfall::test
