#pragma once

#include <cstdint>

namespace engine {

/// Where the virtual clock of a headless run starts: 2026-01-01 00:00:00 UTC. A fixed whole
/// second, not the boot time, so that no headless outcome depends on when the run began: every
/// gate that compares whole seconds (the ad intervals, the rate-us delay) then opens on the same
/// frame in every run.
inline constexpr std::int64_t kVirtualClockStartMicros = 1'767'225'600'000'000;

/// The two clocks of the frame loop. Game time is scaled by `timeScale`; real time is not.
/// Values are read by components during a frame; only the engine advances them.
struct Time {
    float deltaTime = 0.0f;          ///< scaled seconds of this frame
    float unscaledDeltaTime = 0.0f;  ///< real seconds of this frame (clamped against hitches)
    /// The delta handed to Tick, before clamping: real time advances by it, so a recording of
    /// a run keeps this one.
    float givenDeltaTime = 0.0f;
    double time = 0.0;  ///< scaled seconds since start
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;  ///< physics step length in game seconds
    bool inFixedStep = false;      ///< true while FixedUpdate and the physics step run
    /// Physics steps begun so far: tells one step from the next, also within one frame.
    std::uint64_t fixedStepCount = 0;
    std::uint64_t frameCount = 0;
    /// Microseconds since the Unix epoch, UTC. Follows the system clock when windowed; on the
    /// virtual clock of a headless run it starts at kVirtualClockStartMicros and advances by
    /// frame deltas.
    std::int64_t utcNowMicros = 0;

    /// Seconds since the Unix epoch, UTC, truncated.
    [[nodiscard]] std::int64_t UtcNowSeconds() const { return utcNowMicros / 1'000'000; }
};

}  // namespace engine
