/*
 * Runs the booted game's frame loop in a system window, from opening it to the last save. The
 * window becomes an engine subsystem, and each pass then measures the time since the last one,
 * ticks the engine, presents and sleeps. While the window is hidden, passes only tick; they become
 * counted frames once it is shown. Each way out of the loop leads through the quit notice and the
 * save, so a screenshot run or a limited run stores progress too.
 */
#include "app/run_windowed.hpp"

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "app/quit_signals.hpp"
#include "app/save_progress.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/ui_system.hpp"

namespace hexfall {
namespace {

using Clock = std::chrono::steady_clock;
// Frames a window may stay unmapped waiting for its first screen (a second at 60 fps).
constexpr int kMaxUnseenFrames = 60;

}  // namespace

std::unique_ptr<engine::render::SystemWindow> OpenSystemWindow(
    const Options& options, bool hidden, const std::function<void()>& videoStarted) {
    engine::render::WindowSettings settings;
    settings.vsync = options.vsync;
    settings.hidden = hidden;
    if (!options.replayFile.empty())
        settings.title = "Hexfall \xE2\x80\x94 replay of " + options.replayFile.filename().string();
    try {
        return std::make_unique<engine::render::SystemWindow>(settings, videoStarted);
    } catch (const std::runtime_error& e) {
        std::cerr << "hexfall: " << e.what() << " (use --headless to run without a window)\n";
        return nullptr;
    }
}

int RunWindowed(engine::Engine& engine, const Options& options,
                const std::function<void()>& afterTick,
                const std::function<float(float)>& frameDelta,
                const std::function<bool()>& firstScreenReady,
                std::unique_ptr<engine::render::SystemWindow> opened) {
    namespace render = engine::render;
    // A window that starts hidden needs `firstScreenReady`: the loop calls it while nothing is
    // shown, and calling an empty std::function throws.
    if (!opened)
        opened = OpenSystemWindow(options, static_cast<bool>(firstScreenReady));
    if (!opened)
        return 1;
    // Read before the next statement moves `opened` into the subsystem, which leaves the pointer
    // null.
    const bool hidden = opened->Settings().hidden;
    auto* window =
        &engine.AddSubsystem(std::make_unique<render::Window>(engine, std::move(opened)));
    auto& renderer = engine.GetSubsystem<render::Renderer>();
    if (!options.quality.empty()) {
        auto& quality = renderer.Quality();
        if (const int level = quality.Find(options.quality); level >= 0)
            quality.SetLevel(level);
        else
            engine::log::Warning("unknown quality level \"" + options.quality + "\"");
    }
    auto& ui = engine.GetSubsystem<engine::ui::UiSystem>();
    ui.getClipboard = [] { return render::Window::ClipboardText(); };
    ui.setClipboard = [](const std::string& text) { render::Window::SetClipboardText(text); };

    auto start = Clock::now();
    auto last = start;
    int exitCode = 0;
    bool shown = !hidden;
    int unseen = 0;
    // `frame` counts shown frames only, so it is raised in the body; boot frames do not use up
    // --frames.
    for (int frame = 0; options.frames < 0 || frame < options.frames;) {
        const auto frameStart = Clock::now();
        // The first pass has no earlier one to measure from, so it is given a 60th of a second.
        const float measured = frame == 0 && unseen == 0
                                   ? 1.0f / 60.0f
                                   : std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        // With a first screen that never gets ready, 60 passes run unseen and the 61st shows the
        // window. A quit signal shows it at once, because the quit check is further down, past the
        // `continue` for boot frames.
        if (!shown && (firstScreenReady() || unseen >= kMaxUnseenFrames || QuitSignalled())) {
            window->Show();  // this frame draws the first screen
            shown = true;
            start = frameStart;  // --after counts from the first frame on screen
        }
        renderer.SetFramesUnseen(!shown);
        engine.Tick(frameDelta ? frameDelta(measured) : measured);
        if (afterTick)
            afterTick();
        if (!shown) {
            ++unseen;
            continue;  // a boot frame: nothing to see yet
        }
        ++frame;
        // The pixels are read before Present, while the frame just drawn is still there to read.
        if (!options.screenshotFile.empty() &&
            std::chrono::duration<double>(frameStart - start).count() >= options.screenshotAfter) {
            try {
                render::SavePng(options.screenshotFile, window->ReadPixels());
                engine::log::Info("screenshot written to " + options.screenshotFile.string());
            } catch (const std::runtime_error& e) {
                std::cerr << "hexfall: " << e.what() << "\n";
                exitCode = 1;
            }
            break;
        }
        window->Present();
        if (QuitSignalled())
            engine.GetApplication().Quit();
        if (engine.GetApplication().quitRequested)
            break;
        if (options.frames >= 0 && frame >= options.frames)
            break;  // the last frame: nothing to pace any more
        // The sleep is counted from the frame's start, so work is part of the period: at a target
        // of 50, a frame that took 8 ms sleeps 12, and one that took 25 does not sleep.
        if (const int target = engine.GetApplication().targetFrameRate; target > 0)
            std::this_thread::sleep_until(frameStart +
                                          std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(1.0 / target)));
    }
    // Quit handlers run before the last save, so that progress they store is still written.
    engine.NotifyQuit();
    if (!SaveProgressAtExit(engine))
        exitCode = 1;
    return exitCode;
}

}  // namespace hexfall
