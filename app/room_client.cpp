#include "app/room_client.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/friends_room_service.hpp"
#include "app/game_app.hpp"
#include "app/net_join.hpp"
#include "app/options.hpp"
#include "app/quit_signals.hpp"
#include "app/room_lines.hpp"
#include "app/run_windowed.hpp"
#include "app/save_progress.hpp"
#include "app/wall_clock_loop.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace hexfall {

namespace net = vinto::game::net;

namespace {

/// Prints each match of `session` as the server decided it, from what came over the wire (so
/// every client, and a replay of any, prints it alike); after `matches` (0: no end) it sets
/// `done`, and the run leaves the room at its next frame, once everybody who listens to the
/// last place (the player's own result among them) has heard it.
void PrintMatches(net::ClientSession& session, int matches, int& played, bool& done) {
    session.OnMatchBegin.Subscribe([](const net::MatchBegin& begin) {
        std::printf("%s\n", RoomMatchLine(begin).c_str());
        std::fflush(stdout);
    });
    session.OnPlaceGiven.Subscribe(
        [&session, matches, &played, &done](const net::PlaceGiven& place) {
            if (!session.Match())
                return;
            std::printf("%s\n", RoomPlaceLine(*session.Match(), place).c_str());
            std::fflush(stdout);
            if (place.place == 0 && ++played >= matches && matches > 0)
                done = true;
        });
}

/// Keeps what the server sent as the data directory's last room recording.
void KeepRecording(const engine::Engine& engine, const net::ClientSession& session) {
    const std::filesystem::path& data = engine.Config().dataDir;
    if (data.empty() || session.Recorded().entries.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(data / "replays", error);
    const std::filesystem::path file = data / "replays" / "last-room.hxrm";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const auto bytes = net::EncodeRoomRecording(session.Recorded());
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        engine::log::Warning("the room's recording could not be written to " + file.string());
}

}  // namespace

int RunRoomReplay(const Options& options, net::RoomRecording recording) {
    const engine::LogLevel logLevel = engine::log::MinimumLevel();
    if (options.headless && !options.verbose)
        engine::log::SetMinimumLevel(engine::LogLevel::Warning);
    // The record is a copy in memory: a replay never touches it.
    Options scratch = options;
    scratch.dataDir.clear();
    const std::unique_ptr<engine::Engine> engine = BootGame(scratch);
    net::ClientSession& session = WatchRoom(*engine);
    int played = 0;
    bool done = false;
    PrintMatches(session, 0, played, done);
    session.Play(std::move(recording));
    int code = 0;
    if (options.headless) {
        for (int frame = 0; session.GetState() != net::ClientSession::State::Ended &&
                            (options.frames < 0 || frame < options.frames) && !QuitSignalled();
             ++frame)
            engine->Tick(kHeadlessFrameDelta);
        engine->NotifyQuit();
    } else {
        code = RunWindowed(*engine, options, [&] {
            if (session.GetState() == net::ClientSession::State::Ended)
                engine->GetApplication().Quit();
        });
    }
    engine::log::SetMinimumLevel(logLevel);
    return code;
}

int RunJoin(const Options& options) {
    std::string why;
    std::optional<net::JoinTarget> target = net::ParseJoinTarget(options.join, why);
    if (!target) {
        std::fprintf(stderr, "hexfall: --join: %s\n", why.c_str());
        return 2;
    }
    if (const char* token = std::getenv("HEXFALL_HOST_TOKEN"))
        target->hostToken = token;
    const engine::LogLevel logLevel = engine::log::MinimumLevel();
    if (options.headless && !options.verbose)
        engine::log::SetMinimumLevel(engine::LogLevel::Warning);
    const std::unique_ptr<engine::Engine> engine = BootGame(options);
    RoomViewSettings view;
    view.autoplay = options.autoplay;
    view.traceFile = options.netTraceFile.string();
    net::ClientSession& session = JoinRoom(*engine, *target, view);

    int played = 0;
    bool done = false;
    bool failed = false;
    PrintMatches(session, options.matches, played, done);
    session.OnEnded.Subscribe([&](const std::string& message) {
        // A server that closes once the matches asked for are played, before this run left at
        // its next frame, ended nothing.
        if (session.LeftByItself() || done)
            return;
        std::fprintf(stderr, "hexfall: %s\n", message.c_str());
        failed = true;
    });

    int code = 0;
    if (options.headless) {
        // A room keeps the wall clock: this client's frames follow it, not a virtual one.
        RunOnWallClock(
            kHeadlessFrameDelta,
            [&] {
                if (done)
                    session.Leave();
                if (session.GetState() == net::ClientSession::State::Ended || QuitSignalled() ||
                    engine->GetApplication().quitRequested)
                    return false;
                engine->Tick(kHeadlessFrameDelta);
                return true;
            },
            [&](std::uint32_t ms) { session.Service(ms); });
        KeepRecording(*engine, session);
        engine->NotifyQuit();
        code = SaveProgressAtExit(*engine) ? 0 : 1;
    } else {
        InstallFriendsRoom(*engine, options).Adopt(session);  // the waiting room's windows
        code = RunWindowed(*engine, options, [&] {
            if (done)
                session.Leave();
            if (session.GetState() == net::ClientSession::State::Ended &&
                (session.LeftByItself() || done))
                engine->GetApplication().Quit();
        });
        KeepRecording(*engine, session);
    }
    engine::log::SetMinimumLevel(logLevel);
    return failed ? 1 : code;
}

}  // namespace hexfall
