// A bots-only match of the game's own match director from the start signal to the last
// survivor, headless at 60 frames a second on a fresh record. Reports the simulated game
// seconds, the CPU seconds they took and the ratio (how many times faster than real time, on one
// core), and the heap allocations made while the match runs: per frame overall, and how many
// frames made none.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/bots_only.hpp"
#include "app/game_app.hpp"
#include "app/options.hpp"
#include "bench/support/allocation_counter.hpp"
#include "bench/support/scratch_dir.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_BotsArenaMatch(benchmark::State& state) {
    engine::log::SetMinimumLevel(engine::LogLevel::Warning);
    double simulated = 0.0, cpu = 0.0, buildSimulated = 0.0, buildCpu = 0.0;
    std::size_t steps = 0, quietSteps = 0, allocations = 0, worstStep = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const hexfall::bench::ScratchDir data("hexfall-bench-bots-arena");
        hexfall::Options options;
        options.headless = true;
        options.assetDir = hexfall::DefaultAssetDir();
        options.dataDir = data.Path();
        options.seed = seed++;
        const double buildStart = CpuSeconds();
        std::unique_ptr<engine::Engine> engine = hexfall::BootGame(options);
        hexfall::BotsOnlyMatches match(*engine, 1);
        // Set-up and gathering until the characters are let go.
        while (match.MatchTime() == 0.0 && !match.Done()) {
            engine->Tick(hexfall::kHeadlessFrameDelta);
            match.AfterTick();
        }
        buildCpu += CpuSeconds() - buildStart;
        buildSimulated += engine->GetTime().time;
        const double start = CpuSeconds();
        while (!match.Done()) {
            const std::size_t before = hexfall::bench::g_allocations.load();
            engine->Tick(hexfall::kHeadlessFrameDelta);
            match.AfterTick();
            const std::size_t made = hexfall::bench::g_allocations.load() - before;
            allocations += made;
            quietSteps += made == 0;
            worstStep = std::max(worstStep, made);
            ++steps;
        }
        cpu += CpuSeconds() - start;
        simulated += match.Played().back().places.back().time;
    }
    state.counters["simulated_s"] = simulated;
    state.counters["cpu_s"] = cpu;
    state.counters["x_real_time"] = simulated / cpu;
    state.counters["build_x_real_time"] = buildSimulated / buildCpu;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["frames_without_alloc_pct"] =
        100.0 * static_cast<double>(quietSteps) / static_cast<double>(steps);
    state.counters["worst_frame_allocs"] = static_cast<double>(worstStep);
    state.counters["frame_us"] = 1e6 * cpu / static_cast<double>(steps);
}
BENCHMARK(BM_BotsArenaMatch)->Unit(benchmark::kSecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
