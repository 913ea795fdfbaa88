#include "app/game_app.hpp"

#include <chrono>
#include <future>
#include <iostream>
#include <random>

#include "app/asset_check.hpp"
#include "app/bots_only.hpp"
#include "app/component_registration.hpp"
#include "app/friends_room_service.hpp"
#include "app/language_setup.hpp"
#include "app/match_eliminations.hpp"
#include "app/match_watchdog.hpp"
#include "app/quit_signals.hpp"
#include "app/render_setup.hpp"
#include "app/replay_run.hpp"
#include "app/room_client.hpp"
#include "app/room_server.hpp"
#include "app/run_windowed.hpp"
#include "app/save_progress.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "engine/core/asset_error.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/services/ad_network.hpp"
#include "engine/services/reachability.hpp"
#include "engine/services/remote_config_service.hpp"
#include "game/match/autoplay_driver.hpp"

namespace hexfall {
namespace {

constexpr const char* kFirstScene = "SampleScene";

std::uint64_t SeedFor(const Options& options) {
    if (options.seed)
        return *options.seed;
    // The standard allows random_device to be deterministic; mixing in the clock still varies the
    // seed between runs then.
    return std::random_device{}() ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int RunHeadless(engine::Engine& engine, int frames, MatchEliminations* eliminations,
                const MatchWatchdog* watchdog) {
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        engine.Tick(kHeadlessFrameDelta);
        if (eliminations)
            eliminations->AfterTick();
        if (watchdog)
            watchdog->AfterTick();
        if (QuitSignalled())
            engine.GetApplication().Quit();
        if (engine.GetApplication().quitRequested)
            break;
    }
    engine.NotifyQuit();
    return SaveProgressAtExit(engine) ? 0 : 1;
}

// The driver lives beside the registry, through every reload of the match scene.
void InstallAutoplay(engine::Engine& engine, const Options& options) {
    engine::Object& object = engine.CreateObject("Autoplay");
    engine.DontDestroyOnLoad(object);
    auto* driver = object.AddComponent<vinto::game::AutoplayDriver>();
    driver->Matches = options.matches;
    driver->ShareGif = !options.headless;
}

// The local stand-ins of the outside services, set up before the registry starts using them.
void InstallServices(engine::Engine& engine, const Options& options) {
    auto& ads = engine.GetSubsystem<engine::services::AdNetwork>();
    if (const auto fill = engine::services::ParseAdFill(options.ads))
        ads.SetFill(*fill);
    // Nobody clicks in a headless or autoplayed run: ads close themselves a second after they
    // may be closed.
    if (options.headless || options.autoplay)
        ads.GetSettings().autoCloseAfter = 1.0;
    // A headless run is a simulation of a device that is online: the machine's own network
    // decides nothing in it (the analytics events carry the "connection").
    if (options.headless)
        engine.GetSubsystem<engine::services::Reachability>().SetOverride(
            engine::services::NetworkReachability::ReachableViaLocalAreaNetwork);
    if (!options.remoteConfigFile.empty())
        engine.GetSubsystem<engine::services::RemoteConfigService>().serverFile =
            options.remoteConfigFile;
}

}  // namespace

std::unique_ptr<engine::Engine> BootGame(const Options& options,
                                         const std::function<void(engine::Engine&)>& beforeScene) {
    engine::EngineConfig config;
    config.assetDir = options.assetDir;
    config.dataDir = options.dataDir;
    config.headless = options.headless;
    config.audioOutput = !options.headless;
    config.seed = SeedFor(options);
    auto engine = std::make_unique<engine::Engine>(config);
    RegisterComponents(engine->GetComponentTypes());
    InstallServices(*engine, options);
    SetUpLanguage(*engine, options.language);
    InstallRendering(*engine);
    CheckAssets(*engine);
    if (beforeScene)
        beforeScene(*engine);
    engine->LoadSceneNow(kFirstScene);
    // Nothing can run without the designer catalogue. The registry's start-up stage stops at a
    // faulty one and logs where the fault is (file, record, field); starting stops here.
    auto* registry = vinto::core::Managers::GameManager::instance();
    if (registry && !registry->HasManager<vinto::core::Data::Static::StaticDataContainer>()) {
        throw engine::AssetError(
            engine->GetResources().ResourceFile("StaticData", ".json").string(), "", "",
            "the designer catalogue did not load (see the error above)");
    }
    return engine;
}

namespace {

/// The game boots on a second thread while this one opens the window: loading the graphics
/// driver is most of a start, and the boot needs neither the window nor SDL. It starts once
/// SDL's video is up, which nothing may run beside. Null (after saying why) when the window
/// cannot open; the boot's own failure is thrown.
std::unique_ptr<engine::Engine> BootBesideTheWindow(
    const Options& options, std::unique_ptr<engine::render::SystemWindow>& window) {
    std::future<std::unique_ptr<engine::Engine>> boot;
    window = OpenSystemWindow(options, true, [&] {
        boot = std::async(std::launch::async, [&options] { return BootGame(options); });
    });
    if (!boot.valid())
        return nullptr;  // no video at all
    std::unique_ptr<engine::Engine> engine = boot.get();
    return window ? std::move(engine) : nullptr;
}

/// The game's first screen: a window of the window manager open (the consent window or the
/// main menu) and the last frame drawing the arena under it. Until then a frame shows sky.
bool FirstScreenDrawn(engine::Engine& engine) {
    auto* registry = vinto::core::Managers::GameManager::instance();
    return registry && registry->HasManager<vinto::core::UI::UiManager>() &&
           !registry->GetManager<vinto::core::UI::UiManager>()->Windows().empty() &&
           engine.GetSubsystem<engine::render::Renderer>().LastFrameStats().instances > 0;
}

int RunMode(const Options& options, const RunEnd& atEnd) {
    if (options.benchRender)
        return RunRenderBenchmark(options);
    if (options.botsOnly)
        return RunBotsOnly(options);
    if (options.server)
        return RunServer(options);
    if (!options.join.empty())
        return RunJoin(options);
    if (!options.replayFile.empty())
        return RunReplay(options);
    std::unique_ptr<engine::render::SystemWindow> window;
    const std::unique_ptr<engine::Engine> engine =
        options.headless ? BootGame(options) : BootBesideTheWindow(options, window);
    if (!engine)
        return 1;
    if (!options.headless) {
        OfferReplays(*engine, options);
        InstallFriendsRoom(*engine, options);
    }
    const auto firstScreen = [&engine = *engine] { return FirstScreenDrawn(engine); };
    const auto end = [&](int code) {
        if (atEnd)
            atEnd(*engine, code);
        return code;
    };
    if (!options.autoplay)
        return end(options.headless
                       ? RunHeadless(*engine, options.frames, nullptr, nullptr)
                       : RunWindowed(*engine, options, {}, {}, firstScreen, std::move(window)));
    // Each match's eliminations follow its result line, once the next match has begun or the
    // run is over.
    InstallAutoplay(*engine, options);
    MatchEliminations eliminations(*engine);
    const MatchWatchdog watchdog(*engine);
    const auto print = [&eliminations] {
        for (const std::string& line : eliminations.TakeLines())
            std::cout << line << "\n";
        std::cout.flush();
    };
    const engine::SubscriptionId unloaded =
        engine->sceneUnloaded.Subscribe([&print](const std::string&) { print(); });
    const int code = options.headless
                         ? RunHeadless(*engine, options.frames, &eliminations, &watchdog)
                         : RunWindowed(
                               *engine, options,
                               [&] {
                                   eliminations.AfterTick();
                                   watchdog.AfterTick();
                               },
                               {}, firstScreen, std::move(window));
    engine->sceneUnloaded.Unsubscribe(unloaded);
    print();
    return end(code);
}

}  // namespace

int RunGame(const Options& options, const RunEnd& atEnd) {
    if (options.verbose)
        engine::log::SetMinimumLevel(engine::LogLevel::Debug);
    try {
        return RunMode(options, atEnd);
    } catch (const engine::AssetError& e) {
        std::cerr << "hexfall: cannot start: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace hexfall
