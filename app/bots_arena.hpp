#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/level/bot_difficult.hpp"

namespace engine {
class Engine;
}

namespace vinto::game::Level {
class Character;
}

namespace hexfall {

struct Options;

/// What a bots-only match is played with.
struct ArenaSettings {
    std::filesystem::path assetDir;
    std::uint64_t seed = 1;
    int bots = 21;
    int levelIndex = 0;
    /// Game seconds after the start after which the match is called (by height).
    double timeLimit = 900.0;
    /// False: a windowed engine (the renderer is installed) to watch the match in.
    bool headless = true;
    /// A scene to load first (camera, light, water...); empty for a bare arena.
    std::string scene;
};

/// One bot leaving the match (or winning it).
struct ArenaElimination {
    int place = 0;  ///< 1 is the winner, `bots` the first to fall
    std::string name;
    vinto::game::Level::BotDifficult difficulty = vinto::game::Level::BotDifficult::Easy;
    double time = 0.0;  ///< game seconds since the start
};

struct ArenaResult {
    std::vector<ArenaElimination> eliminations;  ///< in the order they fell
    ArenaElimination winner;
    bool timedOut = false;
    /// OnDead reports per bot, in creation order: 1 for every bot that fell, 0 for the winner.
    std::vector<int> deathReports;
};

/// A bots-only match on the virtual clock of a headless engine, with nothing of the game
/// around it: the level of `levelIndex` sized for `bots` players, bots from the shipped bot
/// template on distinct tiles of the start platform (difficulties in turn Easy, Normal, Hard;
/// random skins and nicknames), a wait until every floor is built, then everybody drives and
/// the start platform collapses. The match is decided when one bot is left. Frames are one
/// physics step long. The same settings give the same match, elimination for elimination.
class BotsArena {
  public:
    /// Frame length of the arena, game seconds.
    static constexpr float kFrame = 0.02f;

    explicit BotsArena(const ArenaSettings& settings);
    ~BotsArena();
    BotsArena(const BotsArena&) = delete;
    BotsArena& operator=(const BotsArena&) = delete;

    /// Builds the level and the bots and waits, everybody frozen, until every floor is built.
    void Prepare();
    /// Everybody may drive; the start platform collapses.
    void Start();
    /// One frame; false once the match is decided.
    bool Step();
    /// What a frame of the match checks after the engine ticked (the time limit); for callers
    /// that tick the engine themselves.
    void AfterTick();
    /// The bot still in play standing highest (the earlier one on equal heights), or nullptr.
    [[nodiscard]] vinto::game::Level::Character* HighestBot() const;
    [[nodiscard]] int Alive() const { return _alive; }
    /// Prepare, Start and Step until decided.
    const ArenaResult& Run();

    [[nodiscard]] const ArenaResult& Result() const { return _result; }
    [[nodiscard]] bool Decided() const { return _decided; }
    /// Game seconds since Start.
    [[nodiscard]] double MatchTime() const;
    [[nodiscard]] engine::Engine& GetEngine() { return *_engine; }
    [[nodiscard]] const std::string& LevelName() const { return _levelName; }

  private:
    struct State;
    void OnDead(std::size_t bot);
    void Decide(std::size_t winner);
    void CallByHeight();

    ArenaSettings _settings;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<State> _state;
    ArenaResult _result;
    std::string _levelName;
    double _startTime = 0.0;
    int _alive = 0;
    bool _decided = false;
};

/// Nicknames of pretend online players, drawn with the engine's generator: one of five
/// languages (English, Russian, Ukrainian, Chinese, Japanese), then one of its names.
std::string RandomBotName(engine::Engine& engine);

/// `hexfall --bots-only` in a window: one match, live, the camera on the highest bot; the
/// window stays open after the match until it is closed (or --frames, or --screenshot).
int WatchBotsArena(const Options& options);

/// `hexfall --headless --bots-only`: plays `options.matches` arenas (seeds seed, seed + 1, ...)
/// and prints one line per elimination and the winner of each, then the wins by difficulty.
int RunBotsArena(const Options& options);

}  // namespace hexfall
