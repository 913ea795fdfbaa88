#pragma once

#include <functional>

#include "app/options.hpp"

namespace engine {
class Engine;
}

namespace hexfall {

/// Runs a booted game in a window until it quits (or --frames, or a --screenshot is taken),
/// pacing frames to Application::targetFrameRate. `afterTick`, when given, runs after every
/// frame's tick; `frameDelta`, when given, turns the real seconds measured for a frame into the
/// delta the frame is run with (a replay's recorded one). `firstScreenReady`, when given, keeps
/// the window unmapped until it is true before a frame (at most a second of frames): the boot
/// frames before the first screen run unseen, so the first frame shown is that screen.
/// Returns the process exit code.
int RunWindowed(engine::Engine& engine, const Options& options,
                const std::function<void()>& afterTick = {},
                const std::function<float(float)>& frameDelta = {},
                const std::function<bool()>& firstScreenReady = {});

/// --bench-render: draws the benchmark arena for 600 frames and prints frame times and draw
/// calls. Returns the process exit code.
int RunRenderBenchmark(const Options& options);

}  // namespace hexfall
