/*
 * Plays a series of bots-only matches on the booted game and reports them. RunBotsOnly ticks the
 * engine, then calls BotsOnlyMatches::AfterTick, writes new report rows and runs the watchdog, in
 * that order. BotsOnlyMatches collects places in _current through the callback it hands to
 * _places, and moves the record to _played once the winner is in. The printing and report code
 * keep their own index into Played(), so each match is output once. A headless run ends when
 * Done() holds or the frame limit is reached; in a window AfterTick asks the application to quit.
 */
#include "app/bots_only.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "app/balance_report.hpp"
#include "app/game_app.hpp"
#include "app/match_watchdog.hpp"
#include "app/options.hpp"
#include "app/run_windowed.hpp"
#include "app/save_progress.hpp"
#include "app/scene_lookup.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/privacy_manager.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/level/bot_controller.hpp"
#include "game/level/character.hpp"
#include "game/level/level.hpp"
#include "game/match/place_data.hpp"
#include "game/match/sample_scene_manager.hpp"

namespace hexfall {
namespace {

using DefaultNamespace::SampleSceneManager;
using vinto::game::Level::BotDifficult;

constexpr double kWinnerHold = 4.0;  // real seconds the winner is shown in a window

void Print(int number, const BotsOnlyMatch& match) {
    std::printf("Match %d: level %s, %d bots\n", number, match.level.c_str(), match.bots);
    for (const BotsOnlyMatch::Out& out : match.places)
        std::printf(
            "%s\n",
            EliminationLine(out.place, DifficultyName(out.difficulty), out.time, out.name).c_str());
    // Output to a pipe or file is held in a buffer, so the flush makes each match appear when it
    // is decided.
    std::fflush(stdout);
}

/// Closes the report, if any; false (with a message) when a write failed on the way.
bool CloseReport(std::ofstream& report, const Options& options) {
    if (!report.is_open())
        return true;
    // Closing writes out what is still buffered and can itself fail, so the stream is tested
    // afterwards; errors from earlier writes are still set then.
    report.close();
    if (report)
        return true;
    std::fprintf(stderr, "hexfall: --report: writing %s failed\n",
                 options.reportFile.string().c_str());
    return false;
}

}  // namespace

const char* DifficultyName(BotDifficult difficulty) {
    switch (difficulty) {
        case BotDifficult::Easy:
            return "Easy";
        case BotDifficult::Normal:
            return "Normal";
        case BotDifficult::Hard:
            return "Hard";
    }
    return "?";
}

std::string EliminationLine(int place, const std::string& who, double time,
                            const std::string& name) {
    // The fixed columns take 25 characters at their usual widths. The name is appended outside the
    // buffer, so its length is not limited by it.
    char line[64];
    std::snprintf(line, sizeof line, "  %2d  %-6s  %7.2f s  ", place, who.c_str(), time);
    return line + name + (place == 1 ? "  wins" : "");
}

// The callback uses _current and _lastFloor, which are declared before _places and therefore
// outlive it.
BotsOnlyMatches::BotsOnlyMatches(engine::Engine& engine, int matches, double winnerHold)
    : _engine(engine),
      _matches(matches),
      _winnerHold(winnerHold),
      _places(engine, [this](vinto::game::Level::Character& character,
                             const vinto::game::Data::PlaceData& place) {
          const auto* controller =
              character.GetGameObject().GetComponent<vinto::game::Level::BotController>();
          const auto floor = _lastFloor.find(&character);
          // Place counts from 0, so the winner is stored as 1, the value AfterTick looks for. A
          // character without a bot controller is recorded as Easy, and one never noted on the
          // ground gets floor 0.
          _current.places.push_back(
              {place.Place + 1, place.Name, controller ? controller->Difficult : BotDifficult::Easy,
               _places.MatchTime(), floor == _lastFloor.end() ? 0 : floor->second});
      }) {
    _loadSubscription =
        engine.sceneLoaded.Subscribe([this](const std::string&) { OnSceneLoaded(); });
}

// The handler captures this, so it must be gone before the object is; the engine has to outlive
// this object.
BotsOnlyMatches::~BotsOnlyMatches() {
    _engine.sceneLoaded.Unsubscribe(_loadSubscription);
}

// Drops an unfinished match along with the floors, whose keys are bare pointers to characters and
// mean nothing for a new scene.
void BotsOnlyMatches::OnSceneLoaded() {
    _current = BotsOnlyMatch{};
    _lastFloor.clear();
}

void BotsOnlyMatches::NoteFloors(const SampleSceneManager& director) {
    const vinto::game::Level::Level* level = CurrentLevel(_engine);
    if (!level || level->FloorYGap <= 0.0f)
        return;
    // Floor i lies FloorYGap × i below the level's origin; a character on it stands a little
    // above its tiles, so the nearest floor is the one under its feet.
    const float top = level->GetGameObject().GetTransform().Position().y;
    for (vinto::game::Level::Character* bot : director.Bots()) {
        // A bot in the air keeps its last noted floor, which is how the floor it fell from is
        // still known when its place is recorded.
        if (!bot->IsGrounded())
            continue;
        const float below = top - bot->GetGameObject().GetTransform().Position().y;
        // With a gap of 10, a bot 19.2 below the origin gives 1.92 and so floor 2. One standing
        // above the origin gives a negative value, which is held at 0.
        _lastFloor[bot] = std::max(0, static_cast<int>(std::lround(below / level->FloorYGap)));
    }
}

void BotsOnlyMatches::AfterTick() {
    SampleSceneManager* director = MatchPlaces::Director();
    if (!director)
        return;
    // Done once for the whole run, not per match: a scene load leaves the flag set.
    if (!_playerLeftOut) {
        // The director sets its first match up at its first frame, after this one: the player
        // is left out in time.
        director->UserPlays = false;
        _playerLeftOut = true;
    }
    _places.AfterTick();
    if (!_places.Started())
        return;
    // A count of 0 marks a record not filled in yet. While a winner is held on screen this also
    // fills the fresh record from the old match, and the next scene load clears it.
    if (_current.bots == 0) {
        _current.bots = static_cast<int>(director->Bots().size());
        if (const auto* level = CurrentLevel(_engine))
            _current.level = level->LevelConfig.DisplayName;
    }
    NoteFloors(*director);
    const double now = _engine.GetTime().realtimeSinceStartup;
    // A negative value means no winner is being held. Decided at 100.0 with a hold of 4.0, the
    // match stays until real time reaches 104.0.
    if (_decidedAt >= 0.0) {
        // The winner is on screen for a moment before the next match, or the end of the run.
        if (now < _decidedAt + _winnerHold)
            return;
        // Cleared first so that the restart or quit is requested once, not again on every later
        // tick.
        _decidedAt = -1.0;
        if (Done())
            _engine.GetApplication().Quit();
        else
            director->RestartSceneForce();
        return;
    }
    // The winner's row comes last, so a match is over when the newest place is 1. Done() keeps
    // anything after the last wanted match from being recorded.
    if (_current.places.empty() || _current.places.back().place != 1 || Done())
        return;
    _played.push_back(std::move(_current));
    // Replaced at once, so the same winner cannot be counted again on a tick before the next scene
    // has loaded.
    _current = BotsOnlyMatch{};
    if (_winnerHold > 0.0) {
        _decidedAt = now;
        return;
    }
    if (!Done())
        director->RestartSceneForce();
}

int RunBotsOnly(const Options& options) {
    // The printout is the designer's; the start-up summary would only clutter it.
    const engine::LogLevel logLevel = engine::log::MinimumLevel();
    // Only this case changes the level, so the windowed return further down has nothing to
    // restore.
    if (options.headless && !options.verbose)
        engine::log::SetMinimumLevel(engine::LogLevel::Warning);
    // The report is opened before the game boots so that a path nobody can write to fails at
    // once, not after an hour of matches.
    std::ofstream report;
    if (!options.reportFile.empty()) {
        // An existing report is emptied here, even if the run later ends without a finished match.
        report.open(options.reportFile, std::ios::out | std::ios::trunc);
        if (!report) {
            std::fprintf(stderr, "hexfall: --report: cannot write %s\n",
                         options.reportFile.string().c_str());
            engine::log::SetMinimumLevel(logLevel);
            return 1;
        }
        WriteReportHeader(report);
    }
    std::unique_ptr<engine::Engine> engine = BootGame(options);
    const std::uint64_t seed = engine->Config().seed;
    // Nothing is sent from the arena, so there is no consent to ask for.
    if (auto* registry = vinto::core::Managers::GameManager::instance();
        registry && registry->HasManager<vinto::core::Managers::Privacy::PrivacyManager>())
        registry->GetManager<vinto::core::Managers::Privacy::PrivacyManager>()->AsksForConsent =
            false;
    BotsOnlyMatches matches(*engine, options.matches, options.headless ? 0.0 : kWinnerHold);
    const MatchWatchdog watchdog(*engine);
    std::size_t reported = 0;
    // Catches up from the first unreported match, so calling it every frame writes each one once;
    // index 0 becomes match 1.
    const auto writeReport = [&] {
        for (; report.is_open() && reported < matches.Played().size(); ++reported)
            WriteReportRows(report, static_cast<int>(reported) + 1, seed,
                            matches.Played()[reported]);
    };
    if (!options.headless) {
        const int code = RunWindowed(*engine, options, [&] {
            matches.AfterTick();
            writeReport();
            watchdog.AfterTick();
        });
        // A report that could not be written turns the exit code into 1, whatever the window run
        // returned.
        return CloseReport(report, options) ? code : 1;
    }

    std::size_t printed = 0;
    std::array<int, 3> wins{};
    WinTally tally;
    // A negative frame count means no limit, while 0 runs no frame at all.
    for (int frame = 0; !matches.Done() && (options.frames < 0 || frame < options.frames);
         ++frame) {
        engine->Tick(kHeadlessFrameDelta);
        matches.AfterTick();
        writeReport();
        watchdog.AfterTick();
        for (; printed < matches.Played().size(); ++printed) {
            const BotsOnlyMatch& match = matches.Played()[printed];
            Print(static_cast<int>(printed) + 1, match);
            // A match enters Played() only with its winner last, so back() is the winner. The
            // difficulty's numeric value is the index, which must stay within 0 to 2.
            ++wins[static_cast<std::size_t>(match.places.back().difficulty)];
            tally.Add(match);
        }
    }
    std::printf("Wins by difficulty over %zu match%s: Easy %d, Normal %d, Hard %d\n", printed,
                printed == 1 ? "" : "es", wins[0], wins[1], wins[2]);
    std::fputs(WinRateSummary(tally).c_str(), stdout);
    std::fflush(stdout);
    engine->NotifyQuit();
    const bool saved = SaveProgressAtExit(*engine);
    // Both results are stored before they are combined, so a failed save does not skip closing the
    // report.
    const bool reportWritten = CloseReport(report, options);
    engine::log::SetMinimumLevel(logLevel);
    return saved && reportWritten ? 0 : 1;
}

}  // namespace hexfall
