// GIF capture costs. The recorder's share of a frame on the main thread at 1280×720 → 400×400
// (the frame with a capture minus the frame without, in a hidden window), with its heap
// allocations; the time to encode 60 frames of 400×400 (what the worker does); and, while that
// encode runs beside a frame loop, the worst frame measured against its neighbours. Goals: a
// capture ≤ 1 ms, the encode ≤ 1.5 s, no frame over 2 ms longer than its neighbours, and the
// frame in which Share is pressed no more than 2 ms over its neighbours; and the first frames a
// capture stream is fed in a fresh window, whose GL objects and driver work are all new, against
// the frames after them (goal: ≤ 2 ms over them, as any other frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/allocation_counter.hpp"
#include "bench/support/scratch_dir.hpp"
#include "engine/core/engine.hpp"
#include "engine/gif/gif_recorder.hpp"
#include "engine/gif/gif_writer.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"

namespace {

using Clock = std::chrono::steady_clock;

/// A lit field of coloured boxes seen by a camera, drawn in a hidden 1280×720 window.
struct Scene {
    engine::Engine engine;
    engine::render::Window* window = nullptr;

    /// One frame as the game runs it: the loop, then the swap (where the GPU's work is due).
    void Frame() {
        engine.Tick(1.0f / 60.0f);
        window->Present();
    }

    Scene() {
        engine::render::WindowSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.hidden = true;
        settings.vsync = false;
        window = &engine.AddSubsystem(std::make_unique<engine::render::Window>(engine, settings));
        engine::Object& camera = engine.CreateObject("Main Camera");
        camera.GetTransform().SetPosition({0, 12, -18});
        camera.GetTransform().LookAt({0, 0, 0});
        camera.AddComponent<engine::render::Camera>()->backgroundColor = {0.6f, 0.8f, 0.95f, 1};
        auto box = std::make_shared<engine::render::Mesh>(engine::render::primitives::Box());
        for (int i = 0; i < 400; ++i) {
            auto material = std::make_shared<engine::render::Material>();
            material->color = {0.3f + 0.03f * (i % 20), 0.9f - 0.02f * (i / 20), 0.4f, 1};
            engine::Object& o = engine.CreateObject("Box");
            o.GetTransform().SetPosition({(i % 20 - 10) * 1.2f, 0, (i / 20 - 10) * 1.2f});
            o.AddComponent<engine::render::MeshFilter>()->SetSharedMesh(box);
            o.AddComponent<engine::render::MeshRenderer>()->SetSharedMaterial(material);
        }
    }
};

/// 60 frames of 400×400 with gradients and moving stripes: enough colours that the palette
/// reduction does real work.
std::vector<engine::render::Image> SyntheticImages() {
    std::vector<engine::render::Image> frames;
    for (int f = 0; f < 60; ++f) {
        engine::render::Image image{400, 400, std::vector<std::uint8_t>(400 * 400 * 4)};
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x) {
                std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * 400 + x) * 4];
                const bool stripe = ((x + y + f * 7) / 23) % 3 == 0;
                p[0] = static_cast<std::uint8_t>(stripe ? 240 : x * 255 / 400);
                p[1] = static_cast<std::uint8_t>(y * 255 / 400);
                p[2] = static_cast<std::uint8_t>(128 + 100 * std::sin((x + f) * 0.05));
                p[3] = 255;
            }
        frames.push_back(std::move(image));
    }
    return frames;
}

engine::gif::FrameList SyntheticFrames() {
    engine::gif::FrameList frames;
    for (const auto& image : SyntheticImages())
        frames.push_back(
            std::make_shared<engine::gif::PackedFrame>(engine::gif::PackedFrame::FromImage(image)));
    return frames;
}

/// First arg 0: recording paused (the frame alone); 1: a capture every frame. Second: the
/// quality level, Medium (the scene a texture the renderer's program scales) or High (drawn
/// straight into the window, scaled by a blit).
void BM_FrameWithCapture(benchmark::State& state) {
    if (!engine::render::Window::DisplayAvailable()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    Scene scene;
    auto& quality = scene.engine.GetSubsystem<engine::render::Renderer>().Quality();
    quality.SetLevel(static_cast<int>(state.range(1)));
    auto* recorder = scene.engine.CreateObject("Recorder").AddComponent<engine::gif::GifRecorder>();
    engine::gif::GifRecorderSettings settings;
    settings.framesPerSecond = 1000;  // every frame wants one
    settings.bufferSeconds = 0.06f;   // a ring of 60, as the game's
    recorder->Setup(settings);
    if (state.range(0) == 1)
        recorder->Record();
    for (int i = 0; i < 70; ++i)
        scene.Frame();  // the ring full and every GPU object made
    const std::size_t allocationsBefore = hexfall::bench::g_allocations.load();
    std::size_t frames = 0;
    for (auto _ : state) {
        scene.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(hexfall::bench::g_allocations.load() - allocationsBefore) /
        static_cast<double>(frames);
    state.counters["buffered"] = recorder->Buffer().Count();
    state.SetLabel(quality.Current().name +
                   (state.range(0) == 1 ? ", capturing every frame" : ", not capturing"));
}

void BM_Encode60Frames(benchmark::State& state) {
    const auto frames = SyntheticFrames();
    const hexfall::bench::ScratchDir scratch("hexfall-bench-gif");
    const auto file = scratch.Path() / "encoded.gif";
    for (auto _ : state)
        engine::gif::WriteGif(file, frames);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

/// What the recorder's hand-over used to be: every buffered frame copied out as RGBA.
std::vector<engine::render::Image> CopyAsImages(const engine::gif::GifRecorder& recorder) {
    std::vector<engine::render::Image> images;
    for (const auto& frame : recorder.Buffer().Snapshot())
        images.push_back(engine::render::Image{
            frame->width, frame->height,
            std::vector<std::uint8_t>(static_cast<std::size_t>(frame->width) * frame->height * 4,
                                      static_cast<std::uint8_t>(frame->words.front()))});
    return images;
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

/// The worst frame's excess over the median of the 8 frames around it, in ms.
double WorstSpike(const std::vector<double>& times) {
    double worst = 0.0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        std::vector<double> around;
        for (std::size_t j = i >= 4 ? i - 4 : 0; j < std::min(times.size(), i + 5); ++j)
            if (j != i)
                around.push_back(times[j]);
        if (around.empty())
            continue;
        std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
        worst = std::max(worst, times[i] - around[around.size() / 2]);
    }
    return worst;
}

/// The frame loop while a 60-frame encode runs on the worker, against as many frames without
/// one (the machine's own noise): per encode the worst frame's excess over its neighbours.
void BM_FramesWhileEncoding(benchmark::State& state) {
    if (!engine::render::Window::DisplayAvailable()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    Scene scene;
    auto* recorder = scene.engine.CreateObject("Recorder").AddComponent<engine::gif::GifRecorder>();
    recorder->Setup({});
    recorder->Record();
    for (const auto& frame : SyntheticImages())
        recorder->Deliver(frame.rgba.data(), 400, 400);
    recorder->Pause();
    const hexfall::bench::ScratchDir scratch("hexfall-bench-gifs");
    const auto folder = scratch.Path() / "gifs";
    bool saved = false;
    recorder->OnFileSaved.Subscribe([&](int, const std::string&) { saved = true; });
    auto timed = [&] {
        const auto start = Clock::now();
        scene.Frame();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::vector<double> withEncode;
    std::vector<double> without;
    double encodeFrames = 0.0;
    for (auto _ : state) {
        saved = false;
        recorder->Save(folder);
        std::vector<double> times;
        while (!saved)
            times.push_back(timed());
        encodeFrames += static_cast<double>(times.size());
        withEncode.push_back(WorstSpike(times));
        std::vector<double> quiet(times.size());
        for (double& t : quiet)
            t = timed();
        without.push_back(WorstSpike(quiet));
    }
    // The median over the encodes: one descheduling on a busy machine is not the encoder's.
    state.counters["worst_spike_ms"] = Median(withEncode);
    state.counters["worst_spike_without_encode_ms"] = Median(without);
    state.counters["frames_per_encode"] = encodeFrames / static_cast<double>(state.iterations());
}

/// The frame in which Share is pressed (the save starts: the ring's 60 frames go to the
/// worker) against the median of the 8 frames around it, as the result window does it with
/// recording paused. Arg 1 is the recorder as it is (the ring's buffers shared with the
/// worker); arg 0 adds to that frame what handing over used to cost, a copy of the 60 frames
/// as 400 × 400 RGBA pictures, as the baseline. Goal: ≤ 2 ms.
void BM_SharePressedSpike(benchmark::State& state) {
    if (!engine::render::Window::DisplayAvailable()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    Scene scene;
    auto* recorder = scene.engine.CreateObject("Recorder").AddComponent<engine::gif::GifRecorder>();
    recorder->Setup({});
    recorder->Record();
    for (const auto& frame : SyntheticImages())
        recorder->Deliver(frame.rgba.data(), 400, 400);
    recorder->Pause();
    const auto folder = std::filesystem::temp_directory_path() / "hexfall-bench-share";
    bool saved = false;
    recorder->OnFileSaved.Subscribe([&](int, const std::string&) { saved = true; });
    std::vector<double> spikes;
    std::vector<engine::render::Image> copies;
    for (auto _ : state) {
        copies.clear();
        copies.shrink_to_fit();
        std::vector<double> times;
        for (int i = 0; i < 9; ++i) {
            const auto start = Clock::now();
            if (i == 4 && state.range(0) == 0)
                copies = CopyAsImages(*recorder);
            if (i == 4)
                recorder->Save(folder);
            scene.Frame();
            times.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::vector<double> around;
        for (std::size_t i = 0; i < times.size(); ++i)
            if (i != 4)
                around.push_back(times[i]);
        spikes.push_back(std::max(0.0, times[4] - Median(around)));
        saved = false;
        while (!saved)
            scene.Frame();  // one save at a time, as the game's wait window makes it
    }
    std::filesystem::remove_all(folder);
    state.counters["spike_ms"] = Median(spikes);
    state.counters["worst_spike_ms"] = *std::max_element(spikes.begin(), spikes.end());
    state.SetLabel(state.range(0) == 1 ? "ring shared with the worker"
                                       : "baseline: 60 RGBA frames copied");
}

/// The frames of a fresh window (a new GL context: the driver has built nothing for the
/// capture's scaling, read-back or mapping yet, as in a new process) around a capture stream's
/// start: the worst of 160 frames the stream is served without recording (as in the menu,
/// where the renderer prepares the capture's work) over their median, then each of the first
/// frames it is fed (a match's first) over the median of the 12 after them. The scene has been
/// drawn for 30 frames before, so only the capture is new. Arg: the quality level (0 Low … 3
/// Ultra); at Low and Medium the scene is a texture, at High it is drawn straight into the window,
/// at Ultra resolved into it. For a process's very first capture, run one arg alone
/// (`--benchmark_filter=BM_FirstFramesFed/2/`).
void BM_FirstFramesFed(benchmark::State& state) {
    if (!engine::render::Window::DisplayAvailable()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    constexpr int kFirst = 4;  // fed: scaled, read into the pixel buffer, mapped, one more
    auto timed = [](Scene& scene, int count) {
        std::vector<double> times;
        for (int i = 0; i < count; ++i) {
            const auto start = Clock::now();
            scene.Frame();
            times.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        return times;
    };
    std::vector<std::vector<double>> over(kFirst);
    std::vector<double> served;
    std::string level;
    for (auto _ : state) {
        state.PauseTiming();
        Scene scene;
        auto& quality = scene.engine.GetSubsystem<engine::render::Renderer>().Quality();
        quality.SetLevel(static_cast<int>(state.range(0)));
        level = quality.Current().name;
        timed(scene, 30);
        state.ResumeTiming();
        auto* recorder =
            scene.engine.CreateObject("Recorder").AddComponent<engine::gif::GifRecorder>();
        engine::gif::GifRecorderSettings settings;
        settings.framesPerSecond = 1000;  // every frame wants one
        recorder->Setup(settings);
        const std::vector<double> menu = timed(scene, 160);
        served.push_back(*std::max_element(menu.begin(), menu.end()) - Median(menu));
        recorder->Record();
        const std::vector<double> times = timed(scene, kFirst + 12);
        const double steady = Median({times.begin() + kFirst, times.end()});
        for (int i = 0; i < kFirst; ++i)
            over[static_cast<std::size_t>(i)].push_back(times[static_cast<std::size_t>(i)] -
                                                        steady);
        if (recorder->Buffer().Count() == 0)
            state.SkipWithError("nothing was recorded");
    }
    double worst = 0.0;
    for (int i = 0; i < kFirst; ++i) {
        const auto& frame = over[static_cast<std::size_t>(i)];
        state.counters["fed" + std::to_string(i) + "_over_ms"] = Median(frame);
        worst = std::max(worst, *std::max_element(frame.begin(), frame.end()));
    }
    state.counters["fed_worst_over_ms"] = worst;
    state.counters["fed0_over_first_ms"] = over.front().front();
    state.counters["served_over_ms"] = Median(served);
    state.counters["served_worst_over_ms"] = *std::max_element(served.begin(), served.end());
    state.SetLabel(level);
}

BENCHMARK(BM_FirstFramesFed)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrameWithCapture)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_Encode60Frames)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FramesWhileEncoding)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SharePressedSpike)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
