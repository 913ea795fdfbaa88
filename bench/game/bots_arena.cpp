// The bots-only arena from the start signal to the last survivor: 21 bots on the first level,
// headless, one physics step per frame. Reports the simulated game seconds, the CPU seconds
// they took and the ratio (how many times faster than real time, on one core), and the heap
// allocations made while the match runs: per step overall, and how many steps made none.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/bots_arena.hpp"
#include "app/options.hpp"
#include "bench/support/allocation_counter.hpp"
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
        hexfall::ArenaSettings settings;
        settings.assetDir = hexfall::DefaultAssetDir();
        settings.seed = seed++;
        const double buildStart = CpuSeconds();
        hexfall::BotsArena arena(settings);
        arena.Prepare();
        arena.Start();
        buildCpu += CpuSeconds() - buildStart;
        buildSimulated += arena.GetEngine().GetTime().time - arena.MatchTime();
        const double start = CpuSeconds();
        for (bool running = true; running;) {
            const std::size_t before = hexfall::bench::g_allocations.load();
            running = arena.Step();
            const std::size_t made = hexfall::bench::g_allocations.load() - before;
            allocations += made;
            quietSteps += made == 0;
            worstStep = std::max(worstStep, made);
            ++steps;
        }
        cpu += CpuSeconds() - start;
        simulated += arena.MatchTime();
    }
    state.counters["simulated_s"] = simulated;
    state.counters["cpu_s"] = cpu;
    state.counters["x_real_time"] = simulated / cpu;
    state.counters["build_x_real_time"] = buildSimulated / buildCpu;
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["steps_without_alloc_pct"] =
        100.0 * static_cast<double>(quietSteps) / static_cast<double>(steps);
    state.counters["worst_step_allocs"] = static_cast<double>(worstStep);
    state.counters["step_us"] = 1e6 * cpu / static_cast<double>(steps);
}
BENCHMARK(BM_BotsArenaMatch)->Unit(benchmark::kSecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
