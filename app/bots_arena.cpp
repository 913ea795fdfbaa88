/*
 * Plays a match between bots from level building to a winner, and prints a series of such matches.
 * Prepare, Start and then repeated calls of Step must come in that order, as Run does.
 * Eliminations arrive through the characters' OnDead event while the engine ticks; the time limit
 * is checked after the tick and ranks whoever is left by height. Both ways end in Decide, which
 * sets the flag that stops Step. A bot's index in State::bots identifies it throughout, in the
 * event handlers as well as in the death reports.
 */
#include "app/bots_arena.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <set>
#include <stdexcept>

#include "app/component_registration.hpp"
#include "app/options.hpp"
#include "app/render_setup.hpp"
#include "core/data/static/static_data_container.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/level/bot_controller.hpp"
#include "game/level/character.hpp"
#include "game/level/grid.hpp"
#include "game/level/level.hpp"

namespace hexfall {
namespace {

using vinto::game::Level::BotController;
using vinto::game::Level::BotDifficult;
using vinto::game::Level::Character;

constexpr float kLevelHeight = 80.0f;  // as the game scene places its level
constexpr float kStartLift = 0.125f;   // start positions stand this far above their tile
constexpr double kBuildSlack = 1.0;    // real seconds beyond the level's build time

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

/// Start positions agree when they print the same with one decimal, as the match director's.
std::string PositionKey(engine::Vec3 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return text;
}

}  // namespace

// Defined here so that the header needs neither the catalogue nor the engine's reference type.
struct BotsArena::State {
    std::unique_ptr<vinto::game::GameStaticDataContainer> catalogue;
    vinto::game::Level::Level* level = nullptr;
    // Bots are never removed or reordered, since handlers hold their indices; `out` marks those
    // that already have a place.
    struct Bot {
        engine::Ref<Character> character;
        std::string name;
        BotDifficult difficulty = BotDifficult::Easy;
        bool out = false;
    };
    std::vector<Bot> bots;
};

BotsArena::BotsArena(const ArenaSettings& settings)
    : _settings(settings), _state(std::make_unique<State>()) {
    engine::EngineConfig config;
    config.assetDir = settings.assetDir;
    config.headless = settings.headless;
    config.seed = settings.seed;
    _engine = std::make_unique<engine::Engine>(config);
    // Component types are registered, and rendering installed if wanted, before a scene is loaded,
    // because the scene's objects are built from them.
    RegisterComponents(_engine->GetComponentTypes());
    if (!settings.headless)
        InstallRendering(*_engine);
    if (!settings.scene.empty())
        _engine->LoadSceneNow(settings.scene);
    _state->catalogue = vinto::core::Data::Static::StaticDataContainer::LoadResource<
        vinto::game::GameStaticDataContainer>(_engine->GetResources(), "StaticData");
}

// Defaulted here, where State and Engine are complete types, as their unique_ptr members require.
BotsArena::~BotsArena() = default;

void BotsArena::Prepare() {
    engine::Engine& engine = *_engine;
    const auto& catalogue = *_state->catalogue;
    engine::Object& container = engine.CreateObject("LevelContainer");
    container.GetTransform().SetPosition({0.0f, kLevelHeight, 0.0f});
    auto* level = container.AddComponent<vinto::game::Level::Level>();
    level->HexTemplate = engine.GetResources().LoadTemplate("Prefabs/Cell");
    level->LevelConfig = catalogue.GetLevelConfig(_settings.levelIndex, _settings.bots);
    // An index past the end wraps around: with 5 level configs, index 7 takes the name of entry 2.
    _levelName =
        catalogue.LevelConfigs
            .at(static_cast<std::size_t>(_settings.levelIndex) % catalogue.LevelConfigs.size())
            ->DisplayName;
    level->Generate();
    _state->level = level;

    // These pointers are borrowed from the catalogue, which State keeps for as long as the arena
    // exists.
    std::vector<const vinto::core::Data::Static::ResourceStaticData*> skins;
    for (const auto& resource : catalogue.ResourcesStatic)
        if (resource->Type == "Skin")
            skins.push_back(resource.get());
    const engine::TemplatePtr botTemplate =
        engine.GetResources().LoadTemplate("Prefabs/Characters/BotCharacter");
    vinto::game::Level::Grid& start = level->GetGrid(0);
    // Without this check the search for a free tile below would never end once all tiles were
    // taken.
    if (static_cast<int>(start.Cells().size()) < _settings.bots)
        throw std::runtime_error("the start platform has fewer tiles than bots");
    std::set<std::string> busy;
    for (int i = 0; i < _settings.bots; ++i) {
        engine::Vec3 position = start.GetRandomPos();
        while (busy.contains(PositionKey(position)))
            position = start.GetRandomPos();
        // The key is made from the position as drawn, without the lift added below, so that it
        // compares with later draws.
        busy.insert(PositionKey(position));

        engine::Object& object = engine.Instantiate(*botTemplate);
        object.name = "Bot_" + std::to_string(i);
        object.GetTransform().SetPosition(position + engine::Vec3(0.0f, kStartLift, 0.0f));
        auto* character = object.GetComponent<Character>();
        State::Bot bot;
        bot.character = character;
        bot.name = RandomBotName(engine);
        // Difficulties take turns, so the default 21 bots split into 7 of each.
        bot.difficulty = static_cast<BotDifficult>(i % 3);
        character->SetName(bot.name);
        if (!skins.empty())
            character->SetSkinResourceStaticData(skins[static_cast<std::size_t>(
                engine.GetRandom().Range(0, static_cast<int>(skins.size())))]);
        character->Moveable = false;
        object.GetComponent<BotController>()->Difficult = bot.difficulty;
        // Read before push_back, so it is the slot this bot is about to get. The handler captures
        // the index and not a reference, because the vector may reallocate as it grows.
        const std::size_t index = _state->bots.size();
        character->OnDead.Subscribe([this, index](Character&) { OnDead(index); });
        _state->bots.push_back(std::move(bot));
        // Activated last, when name, skin, difficulty and the death handler are in place.
        object.SetActive(true);
    }
    _alive = _settings.bots;
    _result.eliminations.reserve(static_cast<std::size_t>(_settings.bots));
    _result.deathReports.assign(static_cast<std::size_t>(_settings.bots), 0);

    // GenerateTime is read only after Generate has run. The bots are active during this wait but
    // can't drive, as Moveable is still false.
    const double ready = engine.GetTime().realtimeSinceStartup + level->GenerateTime + kBuildSlack;
    while (engine.GetTime().realtimeSinceStartup < ready)
        engine.Tick(kFrame);
}

void BotsArena::Start() {
    // Zero point for MatchTime; without it the building time would count towards the time limit.
    _startTime = _engine->GetTime().time;
    for (const State::Bot& bot : _state->bots)
        if (Character* character = bot.character.Get())
            character->Moveable = true;
    _state->level->GetGrid(0).StartDestroy(true);
}

double BotsArena::MatchTime() const {
    return _engine->GetTime().time - _startTime;
}

// Every report is counted, even a repeated or late one, but only a bot's first report before the
// decision gives it a place. The place is the number still alive including this bot: of 21, the
// first to fall gets 21 and the last to fall gets 2.
void BotsArena::OnDead(std::size_t index) {
    ++_result.deathReports[index];
    State::Bot& bot = _state->bots[index];
    if (bot.out || _decided)
        return;
    bot.out = true;
    _result.eliminations.push_back({_alive, bot.name, bot.difficulty, MatchTime()});
    --_alive;
    // One bot is left without a place, and it wins. Decide marks it as out too, so the rest of the
    // loop finds nobody else.
    if (_alive == 1)
        for (std::size_t i = 0; i < _state->bots.size(); ++i)
            if (!_state->bots[i].out)
                Decide(i);
}

void BotsArena::Decide(std::size_t winner) {
    State::Bot& bot = _state->bots[winner];
    bot.out = true;
    _result.winner = {1, bot.name, bot.difficulty, MatchTime()};
    // Set before the winner is touched, so that a death reported from here on no longer changes
    // the ranking.
    _decided = true;
    if (Character* character = bot.character.Get()) {
        character->StartDancing();
        if (auto* controller = character->GetGameObject().GetComponent<BotController>())
            controller->SetEnabled(false);
    }
    _state->level->StopDestroy();
}

// Sorts indices from lowest to highest and gives out places from the bottom. With three left at
// heights 40, 60 and 50, the one at 40 becomes third, the one at 50 second, and the one at 60
// wins. A bot whose character no longer exists counts as height 0. Equal heights keep creation
// order, so the later bot places better.
void BotsArena::CallByHeight() {
    // Nobody fell for too long: the remaining bots are placed by how high they stand.
    std::vector<std::size_t> remaining;
    for (std::size_t i = 0; i < _state->bots.size(); ++i)
        if (!_state->bots[i].out)
            remaining.push_back(i);
    auto height = [this](std::size_t i) {
        const Character* character = _state->bots[i].character.Get();
        return character ? character->GetTransform().Position().y : 0.0f;
    };
    std::stable_sort(remaining.begin(), remaining.end(),
                     [&](std::size_t a, std::size_t b) { return height(a) < height(b); });
    _result.timedOut = true;
    for (std::size_t k = 0; k + 1 < remaining.size(); ++k) {
        State::Bot& bot = _state->bots[remaining[k]];
        bot.out = true;
        _result.eliminations.push_back({_alive--, bot.name, bot.difficulty, MatchTime()});
    }
    if (!remaining.empty())
        Decide(remaining.back());
}

bool BotsArena::Step() {
    if (_decided)
        return false;
    // Deaths during this tick may already decide the match; AfterTick then does nothing, so a real
    // win takes precedence over the time limit.
    _engine->Tick(kFrame);
    AfterTick();
    return !_decided;
}

void BotsArena::AfterTick() {
    if (!_decided && MatchTime() >= _settings.timeLimit)
        CallByHeight();
}

// Returns nullptr once the match is decided, since by then the winner is marked as out as well.
Character* BotsArena::HighestBot() const {
    Character* highest = nullptr;
    for (const State::Bot& bot : _state->bots) {
        Character* character = bot.character.Get();
        if (bot.out || !character)
            continue;
        if (!highest ||
            character->GetTransform().Position().y > highest->GetTransform().Position().y)
            highest = character;
    }
    return highest;
}

const ArenaResult& BotsArena::Run() {
    Prepare();
    Start();
    while (Step()) {
    }
    return _result;
}

int RunBotsArena(const Options& options) {
    // The printout is the designer's; the catalogue's start-up summary would only clutter it.
    engine::log::SetMinimumLevel(engine::LogLevel::Warning);
    const std::uint64_t seed = options.seed.value_or(1);
    std::array<int, 3> wins{};
    for (int match = 0; match < options.matches; ++match) {
        ArenaSettings settings;
        settings.assetDir = options.assetDir;
        settings.seed = seed + static_cast<std::uint64_t>(match);
        // Each match gets a fresh arena with its own engine, so nothing carries over. Starting
        // from seed 5, three matches use 5, 6 and 7.
        BotsArena arena(settings);
        arena.Run();
        const ArenaResult& result = arena.Result();
        std::printf("Match %d: seed %llu, level %s, %d bots\n", match + 1,
                    static_cast<unsigned long long>(settings.seed), arena.LevelName().c_str(),
                    settings.bots);
        for (const ArenaElimination& out : result.eliminations)
            std::printf("  %2d  %-6s  %7.2f s  %s\n", out.place, DifficultyName(out.difficulty),
                        out.time, out.name.c_str());
        // The winner is not among the eliminations, so it gets its own line, spaced to match the
        // rows above.
        std::printf("   1  %-6s  %7.2f s  %s  wins%s\n", DifficultyName(result.winner.difficulty),
                    result.winner.time, result.winner.name.c_str(),
                    result.timedOut ? " (called by height)" : "");
        ++wins[static_cast<std::size_t>(result.winner.difficulty)];
    }
    std::printf("Wins by difficulty over %d match%s: Easy %d, Normal %d, Hard %d\n",
                options.matches, options.matches == 1 ? "" : "es", wins[0], wins[1], wins[2]);
    std::fflush(stdout);
    engine::log::SetMinimumLevel(engine::LogLevel::Info);
    return 0;
}

}  // namespace hexfall
