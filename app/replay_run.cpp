#include "app/replay_run.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "app/game_app.hpp"
#include "app/match_eliminations.hpp"
#include "app/options.hpp"
#include "app/quit_signals.hpp"
#include "app/room_client.hpp"
#include "app/run_windowed.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/match/match_recorder.hpp"
#include "game/match/replay_driver.hpp"
#include "game/match/replay_file.hpp"
#include "game/net/room_recording.hpp"

extern char** environ;

namespace hexfall {
namespace {

using vinto::game::match::ReplayDriver;

// Frames the boot may take before the director has set the match up; more means the replay
// cannot start (the scene never reached its set-up).
constexpr int kBootFrames = 600;

int Fail(const Options& options, const std::string& why) {
    std::cerr << "hexfall: replay " << options.replayFile.string() << ": " << why << "\n";
    return 1;
}

void PrintLines(MatchEliminations& eliminations) {
    for (const std::string& line : eliminations.TakeLines())
        std::cout << line << "\n";
    std::cout.flush();
}

/// Before the window opens: plays the boot and the recorded main menu as fast as they run, so
/// that the window shows the match, not the time its player spent in the menu before Play.
/// False (with the message) when the match is never set up.
bool PlayUpToTheMatch(engine::Engine& engine, ReplayDriver& driver, const Options& options,
                      MatchEliminations& eliminations) {
    for (int frame = 0; !driver.SetUp(); ++frame) {
        if (frame > kBootFrames) {
            Fail(options, "the match was never set up");
            return false;
        }
        engine.Tick(driver.BeginFrame());
        eliminations.AfterTick();
    }
    while (driver.FramesPlayed() < driver.PlayFrame() && !driver.Finished()) {
        engine.Tick(driver.BeginFrame());
        eliminations.AfterTick();
    }
    return true;
}

int RunReplayHeadless(engine::Engine& engine, ReplayDriver& driver, const Options& options,
                      MatchEliminations& eliminations) {
    std::cout << "Replay of " << options.replayFile.string() << ": "
              << driver.Recording.frames.size() << " frames\n";
    for (int frame = 0; !driver.Finished() && (options.frames < 0 || frame < options.frames);
         ++frame) {
        if (driver.FramesPlayed() == 0 && frame > kBootFrames)
            return Fail(options, "the match was never set up");
        engine.Tick(driver.BeginFrame());
        eliminations.AfterTick();
        if (QuitSignalled() || engine.GetApplication().quitRequested)
            break;
    }
    engine.NotifyQuit();
    PrintLines(eliminations);
    return 0;
}

/// The bytes of `file` when it is a room's recording (of a size one may be).
std::optional<std::vector<std::uint8_t>> ReadRoomRecording(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > vinto::game::net::kMaxRoomRecordingBytes)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in || !vinto::game::net::IsRoomRecording(bytes))
        return std::nullopt;
    return bytes;
}

}  // namespace

BootedReplay BootReplay(const Options& options, vinto::game::match::Replay recording) {
    // A copy of the record in memory: whatever the replayed match does to it is never saved.
    Options scratch = options;
    scratch.dataDir.clear();
    BootedReplay booted;
    booted.engine = BootGame(scratch, [&](engine::Engine& engine) {
        for (const auto& [key, value] : recording.prefs)
            engine.GetPrefs().SetString(key, value);
        // Before the scene's characters: its physics step comes before their vehicles'.
        engine::Object& object = engine.CreateObject("Replay");
        engine.DontDestroyOnLoad(object);
        booted.driver = object.AddComponent<ReplayDriver>();
        booted.driver->Recording = std::move(recording);
    });
    return booted;
}

int RunReplay(const Options& options) {
    // A room's recording is played back through the room's client; a match of one's own
    // through its driver.
    if (auto room = ReadRoomRecording(options.replayFile)) {
        std::string why;
        auto recording = vinto::game::net::DecodeRoomRecording(*room, why);
        if (!recording)
            return Fail(options, why);
        return RunRoomReplay(options, std::move(*recording));
    }
    vinto::game::match::Replay recording;
    try {
        recording = vinto::game::match::LoadReplay(options.replayFile);
    } catch (const vinto::game::match::ReplayError& e) {
        return Fail(options, e.what());
    }
    const engine::LogLevel logLevel = engine::log::MinimumLevel();
    if (options.headless && !options.verbose)
        engine::log::SetMinimumLevel(engine::LogLevel::Warning);
    BootedReplay booted = BootReplay(options, std::move(recording));
    engine::Engine* engine = booted.engine.get();
    ReplayDriver* driver = booted.driver;
    MatchEliminations eliminations(*engine);
    int code = 1;
    if (options.headless) {
        code = RunReplayHeadless(*engine, *driver, options, eliminations);
    } else if (PlayUpToTheMatch(*engine, *driver, options, eliminations)) {
        code = RunWindowed(
            *engine, options,
            [&] {
                eliminations.AfterTick();
                if (driver->Finished())
                    engine->GetApplication().Quit();
            },
            [&](float) { return driver->BeginFrame(); });
    }
    engine::log::SetMinimumLevel(logLevel);
    return code;
}

std::vector<std::string> WatchReplayArguments(const Options& options,
                                              const std::filesystem::path& file) {
    // Each value joined to its option, so that no path (one beginning with '-', say) can be
    // read as an option of its own.
    std::vector<std::string> arguments{"/proc/self/exe", "--replay=" + file.string(),
                                       "--assets=" + options.assetDir.string(),
                                       "--data-dir=" + options.dataDir.string()};
    if (!options.quality.empty())
        arguments.push_back("--quality=" + options.quality);
    return arguments;
}

void OfferReplays(engine::Engine& engine, const Options& options) {
    auto& recorder = engine.GetSubsystem<vinto::game::match::MatchRecorder>();
    recorder.showReplay = [options](const std::filesystem::path& file) {
        std::vector<std::string> arguments = WatchReplayArguments(options, file);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            engine::log::Warning("Watch replay: cannot start " + std::string(argv[0]));
            return;
        }
        engine::log::Info("Watch replay: " + file.string() + " in a second window");
        // The replay's window closes by itself at the end; reap it so no zombie is left.
        std::thread([pid] {
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
    };
}

}  // namespace hexfall
