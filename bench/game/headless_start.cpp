// How long `hexfall --headless --frames 1` takes from exec to exit: the whole start (loading the
// libraries, the catalogue, the scene and the registry), one frame and the way out, in a fresh
// data directory each time, as a first start would be. Reports the median and the slowest
// tenth of the wall-clock time and the median CPU time of the child process. HEXFALL_GAME names
// another build of the game to time instead (an older one, for a before-and-after).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

constexpr int kRuns = 20;

double Percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1))];
}

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

void BM_HeadlessStart(benchmark::State& state) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / "hexfall-bench-headless-start";
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            std::filesystem::remove_all(root);
            std::filesystem::create_directories(root);
            const char* other = std::getenv("HEXFALL_GAME");
            std::string binary = other ? other : HEXFALL_BINARY, headless = "--headless",
                        frames = "--frames", one = "1", dataDir = "--data-dir", dir = root.string(),
                        assets = "--assets", assetDir = HEXFALL_ASSET_DIR;
            std::vector<char*> argv{binary.data(), headless.data(), frames.data(),
                                    one.data(),    dataDir.data(),  dir.data(),
                                    assets.data(), assetDir.data(), nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            const auto start = std::chrono::steady_clock::now();
            pid_t child = 0;
            const int spawned =
                posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (spawned != 0) {
                state.SkipWithError("cannot start the game");
                return;
            }
            int status = 0;
            rusage usage{};
            wait4(child, &status, 0, &usage);
            wall.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            cpu.push_back(Seconds(usage.ru_utime) + Seconds(usage.ru_stime));
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                state.SkipWithError("the game did not exit cleanly");
                return;
            }
        }
    }
    std::filesystem::remove_all(root);
    state.counters["wall_median_ms"] = 1e3 * Percentile(wall, 0.5);
    state.counters["wall_p90_ms"] = 1e3 * Percentile(wall, 0.9);
    state.counters["cpu_median_ms"] = 1e3 * Percentile(cpu, 0.5);
    std::printf(
        "headless start, --frames 1, %d runs: wall median %.1f ms (slowest tenth from "
        "%.1f ms), CPU median %.1f ms\n",
        kRuns, 1e3 * Percentile(wall, 0.5), 1e3 * Percentile(wall, 0.9),
        1e3 * Percentile(cpu, 0.5));
}
BENCHMARK(BM_HeadlessStart)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
