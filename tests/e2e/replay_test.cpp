#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "app/match_eliminations.hpp"
#include "app/options.hpp"
#include "app/replay_run.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "game/level/character.hpp"
#include "game/match/autoplay_driver.hpp"
#include "game/match/match_recorder.hpp"
#include "game/match/replay_driver.hpp"
#include "game/match/replay_file.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "game/ui/result_window.hpp"
#include "tests/e2e/hexfall_process.hpp"
#include "tests/e2e/run_in_process.hpp"
#include "tests/support/sanitized.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

/// The elimination lines of the last match printed: what follows its "Match" line, or every
/// line after a replay's header.
std::vector<std::string> LastEliminations(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Match ", 0) == 0 || line.rfind("Replay of ", 0) == 0)
            lines.clear();
        else if (line.rfind("  ", 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::filesystem::path LastReplay(const TempDir& dir) {
    return dir.Path() / "replays" / "last.hxr";
}

std::pair<std::string, int> Autoplay(const TempDir& dir, int matches, int seed) {
    const std::string matchCount = std::to_string(matches);
    const std::string seedText = std::to_string(seed);
    const std::string data = dir.Path().string();
    return RunCommandLine({"--headless", "--autoplay", "--matches", matchCount.c_str(), "--seed",
                           seedText.c_str(), "--data-dir", data.c_str()});
}

std::pair<std::string, int> Replay(const std::filesystem::path& file) {
    const std::string path = file.string();
    return RunCommandLine({"--headless", "--replay", path.c_str()});
}

// Twenty matches, half the first of their run (set up as the game boots) and half the second
// (set up by the reload after a match): each replays from its file alone to the same places at
// the same game times, and replaying leaves the player's data as it was.
TEST(ReplayTest, RecordedMatchesReplayToTheSamePlacesAndTimes) {
    constexpr int kSeeds = kSanitized ? 2 : 10;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        for (const int matches : {1, 2}) {
            TempDir dir;
            const auto [live, liveCode] = Autoplay(dir, matches, seed);
            ASSERT_EQ(liveCode, 0);
            const std::vector<std::string> expected = LastEliminations(live);
            ASSERT_FALSE(expected.empty()) << live;
            const std::string prefs = Read(dir.Path() / "prefs.json");
            const std::string analytics = Read(dir.Path() / "analytics.jsonl");

            const auto [replayed, code] = Replay(LastReplay(dir));
            EXPECT_EQ(code, 0);
            EXPECT_EQ(LastEliminations(replayed), expected)
                << "seed " << seed << ", match " << matches;
            EXPECT_EQ(Read(dir.Path() / "prefs.json"), prefs) << "the record is never touched";
            EXPECT_EQ(Read(dir.Path() / "analytics.jsonl"), analytics);
        }
    }
}

// In a window frames follow the real clock: a recording made with uneven frames (and a hitch
// longer than the engine lets a frame be) replays headless to the same match.
TEST(ReplayTest, UnevenFrameTimesReplayAsTheyWere) {
    TempDir dir;
    Options options;
    options.headless = true;
    options.seed = 21;
    options.assetDir = AssetDir();
    options.dataDir = dir.Path();
    std::vector<std::string> expected;
    {
        std::unique_ptr<engine::Engine> engine = BootGame(options);
        engine::Object& hands = engine->CreateObject("Autoplay");
        engine->DontDestroyOnLoad(hands);
        hands.AddComponent<vinto::game::AutoplayDriver>()->OnMatchLine = [](const std::string&) {};
        MatchEliminations eliminations(*engine);
        const float deltas[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.0071f, 0.05f, 1.0f / 144.0f, 0.013f};
        for (int frame = 0; frame < 60 * 60 * 10 && !engine->GetApplication().quitRequested;
             ++frame) {
            engine->Tick(frame == 400 ? 0.5f : deltas[frame % std::size(deltas)]);
            eliminations.AfterTick();
        }
        ASSERT_TRUE(engine->GetApplication().quitRequested) << "the match ended";
        engine->NotifyQuit();
        expected = eliminations.TakeLines();
    }
    ASSERT_FALSE(expected.empty());
    const auto recorded = vinto::game::match::LoadReplay(LastReplay(dir));
    EXPECT_NE(std::find(recorded.frames.begin(), recorded.frames.end(), 0.5f),
              recorded.frames.end())
        << "the hitch is kept as it was given, not as the engine clamped it";

    const auto [replayed, code] = Replay(LastReplay(dir));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(LastEliminations(replayed), expected);
}

// A person's match: Play pressed as a frame begins (as a click is), the arrow keys steering,
// frames of uneven length; the replay drives the car with what the keys gave it.
TEST(ReplayTest, APersonsMatchReplaysToTheSamePlacesAndTimes) {
    TempDir dir;
    // Past the first match's fly-in: Play brings the first bot at once.
    ASSERT_EQ(Autoplay(dir, 1, 2).second, 0);
    Options options;
    options.headless = true;
    options.seed = 8;
    options.assetDir = AssetDir();
    options.dataDir = dir.Path();
    std::vector<std::string> expected;
    {
        std::unique_ptr<engine::Engine> engine = BootGame(options);
        MatchEliminations eliminations(*engine);
        engine::Input& input = engine->GetInput();
        auto* registry = vinto::core::Managers::GameManager::instance();
        double lostAt = -1.0;
        for (int frame = 0; frame < 60 * 60 * 5; ++frame) {
            auto* director = registry->HasManager<DefaultNamespace::SampleSceneManager>()
                                 ? registry->GetManager<DefaultNamespace::SampleSceneManager>()
                                 : nullptr;
            if (frame == 40)
                director->StartMatch();
            input.held[static_cast<int>(engine::Key::Right)] = frame / 45 % 3 == 0;
            input.held[static_cast<int>(engine::Key::Left)] = frame / 45 % 3 == 1;
            engine->Tick(frame % 3 == 0 ? 0.021f : 1.0f / 75.0f);
            eliminations.AfterTick();
            const double now = engine->GetTime().time;
            if (lostAt < 0.0 && frame > 40 && director && !director->UserCharacter())
                lostAt = now;
            if (lostAt >= 0.0 && now - lostAt > 10.0)
                break;
        }
        ASSERT_GE(lostAt, 0.0) << "the player fell out";
        engine->NotifyQuit();
        expected = eliminations.TakeLines();
    }
    ASSERT_GE(expected.size(), 2u);
    const auto [replayed, code] = Replay(LastReplay(dir));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(LastEliminations(replayed), expected);
}

// While a replay runs, the director takes calls from outside only from the replay: Play, the
// shop's turn and a booster from anyone else change nothing, and leaving the replay's result
// window ends the run instead of starting a next match.
TEST(ReplayTest, DuringAReplayOnlyTheRecordingStartsOrSteersTheMatch) {
    TempDir dir;
    const auto [live, liveCode] = Autoplay(dir, 1, 4);
    ASSERT_EQ(liveCode, 0);
    Options options;
    options.headless = true;
    options.assetDir = AssetDir();
    BootedReplay booted = BootReplay(options, vinto::game::match::LoadReplay(LastReplay(dir)));
    engine::Engine& engine = *booted.engine;
    MatchEliminations eliminations(engine);
    auto* registry = vinto::core::Managers::GameManager::instance();
    DefaultNamespace::SampleSceneManager* director = nullptr;
    for (int frame = 0; frame < 100000 && !booted.driver->Finished(); ++frame) {
        engine.Tick(booted.driver->BeginFrame());
        eliminations.AfterTick();
        if (booted.driver->FramesPlayed() == 1) {
            director = registry->GetManager<DefaultNamespace::SampleSceneManager>();
            ASSERT_TRUE(director->Replaying());
            director->StartMatch();
            director->ShowCar();
            director->ActivatePunchBooster();
        }
        if (booted.driver->FramesPlayed() == 10) {
            EXPECT_TRUE(director->Bots().empty()) << "Play from outside was not taken";
            EXPECT_FALSE(director->PunchBoosterActivated());
        }
    }
    ASSERT_TRUE(booted.driver->Finished());
    EXPECT_EQ(eliminations.TakeLines(), LastEliminations(live));
    EXPECT_FALSE(engine.GetApplication().quitRequested);
    director->RestartScene();
    EXPECT_TRUE(engine.GetApplication().quitRequested);
}

// "Watch replay" on the result window: shown only where a replay can be shown; pressed, it
// writes the match as recorded so far and hands that file over, and the file replays the match
// up to that moment.
TEST(ReplayTest, WatchReplayHandsOverTheMatchRecordedSoFar) {
    for (const bool canShow : {false, true}) {
        TempDir dir;
        Options options;
        options.headless = true;
        options.seed = 6;
        options.assetDir = AssetDir();
        options.dataDir = dir.Path();
        std::vector<std::string> expected;
        std::vector<std::filesystem::path> shown;
        {
            std::unique_ptr<engine::Engine> engine = BootGame(options);
            if (canShow)
                engine->GetSubsystem<vinto::game::match::MatchRecorder>().showReplay =
                    [&shown](const std::filesystem::path& file) { shown.push_back(file); };
            engine::Object& hands = engine->CreateObject("Autoplay");
            engine->DontDestroyOnLoad(hands);
            hands.AddComponent<vinto::game::AutoplayDriver>()->OnMatchLine =
                [](const std::string&) {};
            MatchEliminations eliminations(*engine);
            auto* ui = vinto::core::Managers::GameManager::instance()
                           ->GetManager<vinto::core::UI::UiManager>();
            for (int frame = 0;
                 frame < 60 * 60 * 10 && !ui->HasWindow<vinto::game::Ui::ResultWindow>(); ++frame) {
                engine->Tick(kHeadlessFrameDelta);
                eliminations.AfterTick();
            }
            ASSERT_TRUE(ui->HasWindow<vinto::game::Ui::ResultWindow>());
            engine::Transform* button =
                vinto::core::Utils::SceneObjectUtils::FindDescendentTransform(
                    &ui->Windows().back()->GetTransform(), "WatchReplayButton");
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->GetGameObject().ActiveInHierarchy(), canShow);
            if (!canShow)
                continue;
            button->GetGameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
            expected = eliminations.TakeLines();
        }
        ASSERT_EQ(shown, std::vector<std::filesystem::path>{LastReplay(dir)});
        const auto [replayed, code] = Replay(shown.front());
        EXPECT_EQ(code, 0);
        EXPECT_EQ(LastEliminations(replayed), expected);
        EXPECT_FALSE(expected.empty());
    }
}

// The second window gets the same folders as this one, and no path of them, however it
// begins, is taken for an option.
TEST(ReplayTest, WatchReplayPassesEveryPathAsAValue) {
    TempDir dir;
    Options options;
    options.assetDir = dir.Path() / "--frames";
    std::filesystem::create_directories(options.assetDir);
    options.dataDir = "-data";
    options.quality = "Low";
    const std::vector<std::string> arguments = WatchReplayArguments(options, "--headless.hxr");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    const ParseResult parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(parsed.options) << "exit code " << parsed.exitCode;
    EXPECT_EQ(parsed.options->replayFile, "--headless.hxr");
    EXPECT_FALSE(parsed.options->headless);
    EXPECT_EQ(parsed.options->assetDir, options.assetDir);
    EXPECT_EQ(parsed.options->dataDir, "-data");
    EXPECT_EQ(parsed.options->frames, -1);
    EXPECT_EQ(parsed.options->quality, "Low");
}

// A file this build cannot play stops the run with a message naming the file and the fault;
// usage errors stop it before anything boots.
TEST(ReplayTest, AReplayThatCannotBePlayedIsRefusedWithAReason) {
    TempDir dir;
    ASSERT_EQ(Autoplay(dir, 1, 3).second, 0);
    const std::string good = Read(LastReplay(dir));
    std::string otherVersion = good;
    otherVersion[4] = 9;
    vinto::game::match::Replay other = vinto::game::match::DecodeReplay(good);
    other.build = "Hexfall another";
    const std::string otherBuild = vinto::game::match::EncodeReplay(other);
    // One bit of one frame's length, as a failing disk or a bad copy would change it.
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    const auto file = dir.Path() / "bad.hxr";
    struct Case {
        std::string bytes;
        std::string error;
    };
    const Case cases[] = {
        {otherVersion, "format version 9; this build reads version 2"},
        {otherBuild, "recorded by build"},
        {good.substr(0, good.size() / 3), "truncated at frame "},
        {flipped, "damaged: its checksum does not match"},
        {"not a replay at all", "not a Hexfall replay"},
    };
    for (const Case& c : cases) {
        Write(file, c.bytes);
        const ProcessResult run = RunHexfall({"--headless", "--replay", file.string()});
        EXPECT_EQ(run.exitCode, 1) << c.error;
        EXPECT_NE(run.err.find("hexfall: replay " + file.string() + ": " + c.error),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "") << "nothing was played";
    }

    // What is not a file of bytes to read is refused without waiting on it or reading it all.
    const auto fifo = dir.Path() / "fifo.hxr";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto zeroes = dir.Path() / "zeroes.hxr";
    std::filesystem::create_symlink("/dev/zero", zeroes);
    const std::pair<std::filesystem::path, std::string> paths[] = {
        {dir.Path() / "none.hxr", "cannot read it: no such file"},
        {dir.Path(), "it is a directory"},
        {fifo, "not a regular file"},
        {zeroes, "not a regular file"},
        {"/proc/self/mem", "cannot read it: "},
        // A path that looks like an option is still the file to play.
        {"-replay.hxr", "cannot read it: no such file"},
    };
    for (const auto& [path, error] : paths) {
        const ProcessResult run = RunHexfall({"--headless", "--replay=" + path.string()});
        EXPECT_EQ(run.exitCode, 1) << path;
        EXPECT_NE(run.err.find("hexfall: replay " + path.string() + ": " + error),
                  std::string::npos)
            << run.err;
    }
    for (const char* mode : {"--autoplay", "--bots-only"}) {
        const ProcessResult both =
            RunHexfall({"--headless", mode, "--replay", LastReplay(dir).string()});
        EXPECT_EQ(both.exitCode, 2) << mode;
        EXPECT_NE(both.err.find("--replay"), std::string::npos) << both.err;
    }
}

}  // namespace
}  // namespace hexfall::test
