// --bench-render: frame times and draw calls of the benchmark arena in a real window.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <utility>
#include <vector>

#include "app/bench_arena.hpp"
#include "app/component_registration.hpp"
#include "app/render_setup.hpp"
#include "app/run_windowed.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/image.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"

namespace hexfall {
namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 600;

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

double FrameMs(engine::Engine& engine, engine::render::Window& window) {
    const auto start = std::chrono::steady_clock::now();
    engine.Tick(1.0f / 60.0f);
    window.Present();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

/// What a quality manager's step costs: the slowest of the 32 frames after the level is set
/// (the renderer makes the change ready over a few of them) over the slower of the medians of
/// the 8 frames before and the 8 frames after those, for a step from High to Ultra and back.
/// Started at High, the step up is the process's first time at Ultra, as a player's is: the
/// driver has built nothing for multisampling yet, so that figure is the one that counts.
void PrintLevelChangeSpikes(engine::Engine& engine, engine::render::Window& window,
                            int startLevel) {
    auto& quality = engine.GetSubsystem<engine::render::Renderer>().Quality();
    const int high = quality.Find("High");
    const int ultra = quality.Find("Ultra");
    bool ultraDrawn = startLevel == ultra;
    auto frames = [&](int count) {
        std::vector<double> times;
        for (int i = 0; i < count; ++i)
            times.push_back(FrameMs(engine, window));
        return times;
    };
    for (const auto& [from, to] : {std::pair{high, ultra}, std::pair{ultra, high}}) {
        quality.SetLevel(from);
        frames(20);
        const std::vector<double> before = frames(8);
        quality.SetLevel(to);
        const std::vector<double> changing = frames(32);
        const std::vector<double> after = frames(8);
        const double worst = Percentile(changing, 1.0);
        const double steady = std::max(Percentile(before, 0.5), Percentile(after, 0.5));
        const bool first = to == ultra && !ultraDrawn;
        ultraDrawn = true;
        std::printf(
            "level change %s -> %s%s: slowest frame %.2f ms, %+.2f ms over the steady "
            "frames at either level\n",
            quality.Levels()[static_cast<std::size_t>(from)].name.c_str(),
            quality.Levels()[static_cast<std::size_t>(to)].name.c_str(),
            first ? " (the process's first frames at Ultra)" : "", worst, worst - steady);
        std::printf("  its frames, ms:");
        for (const double ms : changing)
            std::printf(" %.1f", ms);
        std::printf("\n");
    }
}

}  // namespace

int RunRenderBenchmark(const Options& options) {
    namespace render = engine::render;
    engine::EngineConfig config;
    config.assetDir = options.assetDir;
    config.headless = false;
    config.seed = 1;
    engine::Engine engine(config);
    RegisterComponents(engine.GetComponentTypes());
    InstallRendering(engine);
    render::WindowSettings settings;
    settings.vsync = false;  // measure the work, not the display
    render::Window* window = nullptr;
    try {
        window = &engine.AddSubsystem(std::make_unique<render::Window>(engine, settings));
    } catch (const std::runtime_error& e) {
        std::cerr << "hexfall: " << e.what() << "\n";
        return 1;
    }
    auto& renderer = engine.GetSubsystem<render::Renderer>();
    if (!options.quality.empty()) {
        const int level = renderer.Quality().Find(options.quality);
        if (level < 0) {
            std::cerr << "hexfall: unknown quality level \"" << options.quality << "\"\n";
            return 2;
        }
        renderer.Quality().SetLevel(level);
    }
    const int startLevel = renderer.Quality().Level();
    BuildBenchArena(engine);

    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMs;
    std::vector<double> tickMs;  // the frame loop up to the end of drawing, before the swap
    std::vector<double> drawCalls;
    std::vector<double> drawMs;  // timed frames: drawing until the GPU had finished
    std::size_t vertices = 0;
    int instances = 0;
    const int frames = options.frames > 0 ? options.frames : kMeasuredFrames;
    for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
        const auto start = Clock::now();
        if (frame % 10 == 0)
            renderer.TimeNextFrame();
        engine.Tick(1.0f / 60.0f);
        const auto ticked = Clock::now();
        const bool last = frame == kWarmUpFrames + frames - 1;
        if (last && !options.screenshotFile.empty())
            render::SavePng(options.screenshotFile, window->ReadPixels());
        window->Present();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (frame < kWarmUpFrames)
            continue;
        frameMs.push_back(ms);
        tickMs.push_back(std::chrono::duration<double, std::milli>(ticked - start).count());
        const render::FrameStats& stats = renderer.LastFrameStats();
        drawCalls.push_back(stats.drawCalls);
        if (stats.drawSeconds >= 0.0f)
            drawMs.push_back(stats.drawSeconds * 1000.0);
        vertices = stats.vertices;
        instances = stats.instances;
    }
    const auto& level = renderer.Quality().Current();
    std::printf("bench-render: %d frames at %dx%d, quality %s (scale %.2f, msaa %d)\n", frames,
                window->DrawableWidth(), window->DrawableHeight(), level.name.c_str(),
                level.renderScale, level.msaaSamples);
    std::printf("frame time ms: median %.2f  p99 %.2f  max %.2f\n", Percentile(frameMs, 0.5),
                Percentile(frameMs, 0.99), Percentile(frameMs, 1.0));
    std::printf("  of which update and draw submission: median %.2f ms\n", Percentile(tickMs, 0.5));
    if (!drawMs.empty())
        std::printf("  drawing until the GPU had finished (every 10th frame): median %.2f ms\n",
                    Percentile(drawMs, 0.5));
    std::printf("draw calls per frame: median %.0f  max %.0f\n", Percentile(drawCalls, 0.5),
                Percentile(drawCalls, 1.0));
    std::printf("last frame: %d mesh instances, %zu vertices submitted\n", instances, vertices);
    PrintLevelChangeSpikes(engine, *window, startLevel);
    return 0;
}

}  // namespace hexfall
