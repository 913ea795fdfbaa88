#include "app/room_client.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>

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

    // Every client prints the match as the server decided it, from what came over the wire.
    int matches = 0;
    bool failed = false;
    session.OnMatchBegin.Subscribe([](const net::MatchBegin& begin) {
        std::printf("%s\n", RoomMatchLine(begin).c_str());
        std::fflush(stdout);
    });
    session.OnPlaceGiven.Subscribe([&](const net::PlaceGiven& place) {
        if (!session.Match())
            return;
        std::printf("%s\n", RoomPlaceLine(*session.Match(), place).c_str());
        std::fflush(stdout);
        if (place.place == 0 && ++matches >= options.matches)
            session.Leave();
    });
    session.OnEnded.Subscribe([&](const std::string& message) {
        if (session.LeftByItself())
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
                if (session.GetState() == net::ClientSession::State::Ended || QuitSignalled() ||
                    engine->GetApplication().quitRequested)
                    return false;
                engine->Tick(kHeadlessFrameDelta);
                return true;
            },
            [&](std::uint32_t ms) { session.Service(ms); });
        engine->NotifyQuit();
        code = SaveProgressAtExit(*engine) ? 0 : 1;
    } else {
        code = RunWindowed(*engine, options, [&] {
            if (session.GetState() == net::ClientSession::State::Ended && session.LeftByItself())
                engine->GetApplication().Quit();
        });
    }
    engine::log::SetMinimumLevel(logLevel);
    return failed ? 1 : code;
}

}  // namespace hexfall
