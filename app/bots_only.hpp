#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "app/match_places.hpp"
#include "engine/core/event.hpp"
#include "game/level/bot_difficult.hpp"

namespace engine {
class Engine;
}
namespace vinto::game::Level {
class Character;
}

namespace hexfall {

struct Options;

/// One bots-only match as it was played.
struct BotsOnlyMatch {
    struct Out {
        int place = 0;  ///< 1 is the winner
        std::string name;
        vinto::game::Level::BotDifficult difficulty = vinto::game::Level::BotDifficult::Easy;
        double time = 0.0;  ///< game seconds since the characters were let go
        /// The floor of the last tile it stood on (0 is the start platform): the floor it fell
        /// from. Its height when it is counted out says nothing, as that is below every floor.
        int floor = 0;
    };
    std::string level;
    int bots = 0;
    /// In the order they fell; the winner last.
    std::vector<Out> places;
};

/// "Easy", "Normal" or "Hard".
const char* DifficultyName(vinto::game::Level::BotDifficult difficulty);

/// One elimination as the printouts show it: the place (1 is the winner), who it was (a bot's
/// difficulty, "You" for the player), game seconds since the characters were let go, the name,
/// and "wins" after the winner: "   3  Hard      41.02 s  Kenji".
std::string EliminationLine(int place, const std::string& who, double time,
                            const std::string& name);

/// Keeps the score of the match director's bots-only matches on a booted game: it tells the
/// director to leave the player out before its first match, records every place as the
/// director gives it, and starts the next match once one is decided, until `matches` are done.
/// With a `winnerHold` (real seconds; a window's run) the decided match stays on screen that
/// long, its winner named, before the next match starts or, after the last, the run quits.
/// Call AfterTick after every engine tick.
class BotsOnlyMatches {
  public:
    BotsOnlyMatches(engine::Engine& engine, int matches, double winnerHold = 0.0);
    ~BotsOnlyMatches();
    BotsOnlyMatches(const BotsOnlyMatches&) = delete;
    BotsOnlyMatches& operator=(const BotsOnlyMatches&) = delete;

    void AfterTick();
    [[nodiscard]] bool Done() const { return static_cast<int>(_played.size()) >= _matches; }
    /// The matches decided so far.
    [[nodiscard]] const std::vector<BotsOnlyMatch>& Played() const { return _played; }
    /// Game seconds since the characters of the current match were let go; 0 before.
    [[nodiscard]] double MatchTime() const { return _places.MatchTime(); }

  private:
    void OnSceneLoaded();
    void NoteFloors(const DefaultNamespace::SampleSceneManager& director);

    engine::Engine& _engine;
    int _matches;
    double _winnerHold;
    double _decidedAt = -1.0;  // real time the last match was decided while its winner shows
    bool _playerLeftOut = false;
    BotsOnlyMatch _current;
    std::vector<BotsOnlyMatch> _played;
    /// The floor each character of the current match last stood on.
    std::unordered_map<const vinto::game::Level::Character*, int> _lastFloor;
    MatchPlaces _places;
    engine::SubscriptionId _loadSubscription = 0;
};

/// `hexfall --bots-only`: headless, plays `options.matches` matches and prints one line per
/// elimination, the winner of each and the wins by difficulty; in a window, the matches are
/// watched live, each winner named for a few seconds, and the run quits after the last.
int RunBotsOnly(const Options& options);

}  // namespace hexfall
