// The whole game playing itself headless: menus, gathering, countdown, the match, the result
// window and the reload, through the real windows and the match director. Reports game seconds
// per CPU second, and the CPU time of the frames that reload the scene (unload, load and the
// director's set-up all happen in that frame).
#include <time.h>

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game_app.hpp"
#include "app/options.hpp"
#include "bench/support/scratch_dir.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/match/autoplay_driver.hpp"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_AutoplayMatches(benchmark::State& state) {
    engine::log::SetMinimumLevel(engine::LogLevel::Warning);
    const int matches = static_cast<int>(state.range(0));
    double simulated = 0.0, cpu = 0.0;
    std::vector<double> reloads;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const hexfall::bench::ScratchDir data("hexfall-bench-autoplay");
        hexfall::Options options;
        options.headless = true;
        options.assetDir = hexfall::DefaultAssetDir();
        options.dataDir = data.Path();
        options.seed = seed++;
        std::unique_ptr<engine::Engine> engine = hexfall::BootGame(options);
        engine::Object& object = engine->CreateObject("Autoplay");
        engine->DontDestroyOnLoad(object);
        auto* driver = object.AddComponent<vinto::game::AutoplayDriver>();
        driver->Matches = matches;
        driver->OnMatchLine = [](const std::string&) {};
        int loads = 0;
        const auto subscription =
            engine->sceneLoaded.Subscribe([&loads](const std::string&) { ++loads; });
        const double gameStart = engine->GetTime().time;
        // One clock read per frame: the end of one frame is the start of the next (reading the
        // process's CPU clock is a system call, and two a frame were 2 % of the run).
        const double start = CpuSeconds();
        double frameStart = start;
        while (!engine->GetApplication().quitRequested) {
            const int loadsBefore = loads;
            engine->Tick(hexfall::kHeadlessFrameDelta);
            const double frameEnd = CpuSeconds();
            if (loads != loadsBefore)
                reloads.push_back(frameEnd - frameStart);
            frameStart = frameEnd;
        }
        cpu += frameStart - start;
        simulated += engine->GetTime().time - gameStart;
        engine->sceneLoaded.Unsubscribe(subscription);
    }
    std::sort(reloads.begin(), reloads.end());
    state.counters["game_s"] = simulated;
    state.counters["cpu_s"] = cpu;
    state.counters["x_real_time"] = simulated / cpu;
    state.counters["reloads"] = static_cast<double>(reloads.size());
    if (!reloads.empty()) {
        state.counters["reload_median_ms"] = 1e3 * reloads[reloads.size() / 2];
        state.counters["reload_max_ms"] = 1e3 * reloads.back();
    }
}
BENCHMARK(BM_AutoplayMatches)->Arg(30)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
