// The `hexfall` executable as a person runs it: exit codes and what it prints.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/hexfall_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

/// A copy of the shipped assets in which one file is replaced (or removed, or made a FIFO).
class BrokenAssets {
  public:
    static constexpr const char* kRemove = "\x01remove";
    static constexpr const char* kFifo = "\x01fifo";

    BrokenAssets(const std::string& file, const std::string& content) {
        std::filesystem::copy(AssetDir(), Path(), std::filesystem::copy_options::recursive);
        const auto target = Path() / file;
        std::filesystem::remove(target);
        if (content == kFifo)
            EXPECT_EQ(::mkfifo(target.c_str(), 0600), 0);
        else if (content != kRemove)
            std::ofstream(target, std::ios::binary) << content;
    }
    [[nodiscard]] std::filesystem::path Path() const { return _dir.Path() / "assets"; }

  private:
    TempDir _dir;
};

// Whatever the game needs and cannot use stops every mode at once with exit code 1 and a
// message naming the file: found when the game starts for what does not read, parse or
// decode, and at its first use for a template that reads but is not what it should be. None
// may leave a mode running on without its menu or waiting for a floor that never comes.
TEST(CommandLineTest, ABrokenAssetEndsEveryModeWithItsMessageAndExitCodeOne) {
    // Where the fault shows: what does not read is found as the game starts, in every mode;
    // a template that reads but is not what it should be, where it is first used (the main
    // menu is no part of a bots-only run).
    enum class Found { AtStart, InAMatch, InTheMenu };
    struct Case {
        std::string file;
        std::string content;
        std::string message;
        Found found = Found::AtStart;
    };
    const Case cases[] = {
        {"Resources/StaticData.json", R"({"Levels": [)", "not valid JSON"},
        {"Resources/Prefabs/Windows/MainMenuWindow.json", "", "not valid JSON"},
        {"Resources/Prefabs/Windows/MainMenuWindow.json", "{}",
         "a window template needs its window component (vinto.game.Ui.MainMenuWindow), and this "
         "one has none",
         Found::InTheMenu},
        {"Resources/Prefabs/Windows/MainMenuWindow.json", BrokenAssets::kRemove,
         "cannot open file: no such file", Found::InTheMenu},
        {"Resources/Prefabs/Windows/StartWindow.json", "{}",
         "a window template needs its window component (vinto.game.Ui.StartWindow)",
         Found::InAMatch},
        {"Resources/Prefabs/Windows/WaitingPlayersWindow.json", "[1, 2", "not valid JSON"},
        {"Resources/PhysicsSettings.json", "x", "not valid JSON"},
        {"Resources/Materials/Cell.json", "x", "not valid JSON"},
        {"Resources/Textures/CellPalette.png", "x", ""},
        {"Resources/Fonts/wqy-microhei.ttc", "garbage", "Couldn't load font file"},
        {"Scenes/SampleScene.json", BrokenAssets::kFifo, "not a regular file"},
    };
    struct Mode {
        std::vector<std::string> arguments;
        Found latest;  // the latest a fault can be found and still end this run
    };
    std::vector<Mode> modes = {
        {{"--headless", "--autoplay", "--frames", "6000"}, Found::InTheMenu},
        {{"--headless", "--bots-only", "--frames", "6000"}, Found::InAMatch},
    };
    if (std::getenv("DISPLAY")) {
        modes.push_back({{"--bots-only", "--frames", "5"}, Found::AtStart});
        // The game boots beside the window as it opens: a boot that fails there still ends it.
        modes.push_back({{"--frames", "5"}, Found::AtStart});
    }
    for (const Case& c : cases) {
        BrokenAssets assets(c.file, c.content);
        for (const Mode& m : modes) {
            if (static_cast<int>(c.found) > static_cast<int>(m.latest))
                continue;
            std::string mode = c.file + " with";
            for (const std::string& argument : m.arguments)
                mode += " " + argument;
            TempDir data;
            // --frames bounds each run, so that a fault that hangs fails the test instead of
            // stopping it.
            std::vector<std::string> arguments = m.arguments;
            arguments.insert(arguments.end(), {"--assets", assets.Path().string(), "--data-dir",
                                               data.Path().string()});
            const ProcessResult run = RunHexfall(arguments);
            EXPECT_EQ(run.signal, 0) << mode << run.err;
            EXPECT_EQ(run.exitCode, 1) << mode << run.err;
            const std::string named =
                "hexfall: cannot start: " + (assets.Path() / c.file).string() + ": " + c.message;
            EXPECT_NE(run.err.find(named), std::string::npos) << mode << "\n" << run.err;
        }
    }
}

// A template that reads and builds but lacks what the game needs to go on (here the menu's way
// on) cannot be found by reading it; the run still ends, with exit 1, instead of waiting for ever.
TEST(CommandLineTest, AnAutoplayThatCanGoNowhereEndsWithExitCodeOne) {
    const auto menu = AssetDir() / "Resources/Prefabs/Windows/MainMenuWindow.json";
    std::ifstream in(menu);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string button = "\"name\": \"ContinueButton\"";
    ASSERT_NE(text.find(button), std::string::npos);
    text.replace(text.find(button), button.size(), "\"name\": \"Renamed\"");
    BrokenAssets assets("Resources/Prefabs/Windows/MainMenuWindow.json", text);
    TempDir data;
    const ProcessResult run =
        RunHexfall({"--headless", "--autoplay", "--assets", assets.Path().string(), "--data-dir",
                    data.Path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("hexfall: a match has run 600 game seconds without ending; the game "
                           "is stuck"),
              std::string::npos)
        << run.err;
}

// An icon or a sound is not needed to play: a broken one is named once and the game goes on.
TEST(CommandLineTest, ABrokenOptionalAssetIsNamedOnceAndTheGamePlaysOn) {
    for (const char* file :
         {"Resources/Icons/Resources/Skin_Gold.png", "Resources/Sounds/Pop.wav"}) {
        BrokenAssets assets(file, "not a picture nor a sound");
        TempDir data;
        const ProcessResult run =
            RunHexfall({"--headless", "--autoplay", "--assets", assets.Path().string(),
                        "--data-dir", data.Path().string()});
        EXPECT_EQ(run.exitCode, 0) << file << run.err;
        EXPECT_NE(run.out.find("Match 1: "), std::string::npos) << file;
        const std::string named = (assets.Path() / file).string();
        const std::size_t first = run.err.find(named);
        if (std::string(file).ends_with(".png")) {
            EXPECT_NE(first, std::string::npos) << run.err;
            EXPECT_EQ(run.err.find(named, first + 1), std::string::npos) << "named once";
        }
    }
}

TEST(CommandLineTest, AFinalSaveThatFailsIsReportedWithExitCodeOne) {
    TempDir dir;
    // Even root cannot write below a regular file: the data directory is unusable.
    const auto data = dir.Path() / "data";
    // The temporary stream creates a regular file and closes it at once. A path below it, such as
    // data/prefs.json, then fails with the system's "Not a directory" text, which the expected
    // message ends with.
    std::ofstream(data) << "not a directory";
    const ProcessResult run =
        RunHexfall({"--headless", "--frames", "30", "--data-dir", data.string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("hexfall: could not save progress to " + (data / "prefs.json").string() +
                           ": Not a directory\n"),
              std::string::npos)
        << run.err;

    // The same run with a usable directory exits with 0 and leaves prefs.json, which shows that
    // the failure above came from the save and not from the other arguments.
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
         "--matches: expected a whole number, 1 or more (0, no limit, is for --server)"},
        {{"--server", "--matches", "-1"},
         "--matches: expected a whole number, 0 or more (got \"-1\")"},
        {{"--ads", "sometimes"}, "--ads: expected always, never, delay or delay:<seconds>"},
        {{"--matches", "3"}, "--matches: needs --bots-only, --autoplay, --server or --join"},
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
        {{"--replay", ""}, "--replay: needs a file (got \"\")"},
        {{"--port", "9000"}, "--port: needs --server"},
        {{"--net-trace", "t.jsonl"}, "--net-trace: needs --join"},
        {{"--server", "--autoplay"}, "--server: serves a room; it plays nothing itself"},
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
    // The run of spaces is part of the check: it pins the option's indent and the gap before its
    // description.
    EXPECT_NE(help.out.find("  --matches N    "), std::string::npos) << help.out;
}

TEST(CommandLineTest, AFirstStartShowsMilestonesAndProblemsAndTheDetailOnlyWhenVerbose) {
    // Every call gets its own empty data directory, so the verbose run is a first start too and
    // not a second start on the quiet run's progress. The directory stays in scope until
    // RunHexfall has waited for the process.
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
    // Finding both texts here gives the quiet run's checks their meaning: if the wording changed,
    // those would still pass, but these would fail.
    EXPECT_NE(verbose.err.find(registered + "vinto.core.Managers.ServerManager"), std::string::npos)
        << verbose.err;
    EXPECT_NE(verbose.err.find(record), std::string::npos) << verbose.err;
}

}  // namespace
}  // namespace hexfall::test
