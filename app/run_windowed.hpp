#pragma once

#include <functional>
#include <memory>

#include "app/options.hpp"
#include "engine/render/system_window.hpp"

namespace engine {
class Engine;
}

namespace hexfall {

/// Opens the window a run's options ask for, `hidden` until its first screen; on failure says
/// why on stderr and returns nullptr. `videoStarted` as for SystemWindow.
std::unique_ptr<engine::render::SystemWindow> OpenSystemWindow(
    const Options& options, bool hidden, const std::function<void()>& videoStarted = {});

/// Runs a booted game in a window until it quits (or --frames, or a --screenshot is taken),
/// pacing frames to Application::targetFrameRate. `afterTick`, when given, runs after every
/// frame's tick; `frameDelta`, when given, turns the real seconds measured for a frame into the
/// delta the frame is run with (a replay's recorded one). `firstScreenReady`, when given, keeps
/// the window unmapped until it is true before a frame (at most a second of frames): the boot
/// frames before the first screen run unseen, so the first frame shown is that screen. The
/// window is `opened` beforehand (hidden when `firstScreenReady` is given), or opened here.
/// Returns the process exit code.
int RunWindowed(engine::Engine& engine, const Options& options,
                const std::function<void()>& afterTick = {},
                const std::function<float(float)>& frameDelta = {},
                const std::function<bool()>& firstScreenReady = {},
                std::unique_ptr<engine::render::SystemWindow> opened = nullptr);

/// --bench-render: draws the benchmark arena for 600 frames and prints frame times and draw
/// calls. Returns the process exit code.
int RunRenderBenchmark(const Options& options);

}  // namespace hexfall
