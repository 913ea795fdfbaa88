// `hexfall --bots-only` with a window: a designer watches one bots-only match live.
#include <chrono>
#include <random>
#include <string>

#include "app/bots_arena.hpp"
#include "app/options.hpp"
#include "app/run_windowed.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/level/character.hpp"

namespace hexfall {
namespace {

constexpr const char* kWatchScene = "BotsArena";
// The overview shows the whole start platform for a moment before the match starts and the
// camera goes in.
constexpr double kOverviewSeconds = 2.0;
constexpr int kWatchPriority = 20;

// Null comes back both when the path leads to no object and when the object there has no T, so
// callers test the result before use.
template <class T>
T* Find(engine::Engine& engine, const std::string& path) {
    engine::Transform* found =
        vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(engine,
                                                                                           path);
    return found ? found->GetGameObject().GetComponent<T>() : nullptr;
}

// The result is read only once the arena says the match is decided; until then the line counts
// survivors, so with 5 of 20 bots left it ends in "5 of 20 still in".
std::string StatusLine(const BotsArena& arena, int bots) {
    if (arena.Decided())
        return arena.Result().winner.name + " wins the " + arena.LevelName() + " match";
    return arena.LevelName() + " \u00b7 " + std::to_string(arena.Alive()) + " of " +
           std::to_string(bots) + " still in";
}

}  // namespace

// Runs in two phases inside one frame callback: while the overview lasts the callback returns
// early, then it starts the match once and from there on updates the arena, the status line and
// the camera.
int WatchBotsArena(const Options& options) {
    ArenaSettings settings;
    settings.assetDir = options.assetDir;
    settings.seed = options.seed.value_or(std::random_device{}());
    settings.headless = false;
    settings.scene = kWatchScene;
    const auto arena = std::make_unique<BotsArena>(settings);
    arena->Prepare();
    engine::Engine& engine = arena->GetEngine();
    const double shownAt = engine.GetTime().realtimeSinceStartup;
    bool started = false;
    // Both lookups happen once, after Prepare, and the pointers are kept for the whole run. Either
    // may be null, and the match then runs without that part.
    auto* watchCamera = Find<engine::camera::VirtualCamera>(engine, "WatchVirtualCamera");
    auto* status = Find<engine::ui::Text>(engine, "WatchCanvas.Panel.Status");
    vinto::game::Level::Character* followed = nullptr;
    return RunWindowed(engine, options, [&] {
        if (!started) {
            // Everybody waits on the start platform while the overview shows it.
            if (engine.GetTime().realtimeSinceStartup - shownAt < kOverviewSeconds)
                return;
            arena->Start();
            // Set at once, so that Start runs a single time; this same frame already goes on to
            // AfterTick.
            started = true;
        }
        arena->AfterTick();
        if (status)
            status->SetText(StatusLine(*arena, settings.bots));
        if (!watchCamera)
            return;
        watchCamera->Priority = kWatchPriority;
        vinto::game::Level::Character* highest = arena->HighestBot();
        // The targets change only when another bot becomes the highest. With no bot to report, the
        // camera stays on the last one.
        if (highest && highest != followed) {
            followed = highest;
            watchCamera->Follow = &highest->GetGameObject();
            watchCamera->LookAt = &highest->GetGameObject();
        }
    });
}

}  // namespace hexfall
