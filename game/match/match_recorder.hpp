#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/ref.hpp"
#include "engine/core/subsystem.hpp"
#include "game/match/replay_file.hpp"

namespace engine {
class Engine;
class Object;
}  // namespace engine
namespace engine::vehicle {
class VehicleMotor;
}

namespace vinto::game::match {

/// Records the player's match for a replay: the director begins a recording at the end of its
/// set-up and notes its calls from outside (the continue button, the shop's turn, boosters);
/// from then on every frame's delta and every physics step's inputs of the player's vehicle
/// are kept. When the scene unloads or the application quits the director finishes it, and a
/// match that was started is written to "replays/last.hxr" in the data directory (a run
/// without one writes nothing). A subsystem of the engine, created on first use. Main thread.
class MatchRecorder : public engine::Subsystem {
  public:
    /// Its BeginFrame runs after the window has polled and before the UI dispatches clicks.
    static constexpr int kOrder = -500;

    explicit MatchRecorder(engine::Engine& engine) : _engine(engine) {}

    /// The replay file of the data directory; empty when the run keeps no data directory.
    [[nodiscard]] static std::filesystem::path LastReplayFile(const engine::Engine& engine);

    /// Starts recording (a recording not finished is dropped): the director gave the shared
    /// generator `seed`, and `player` is the player's character.
    void Begin(std::uint64_t seed, engine::Object& player);
    /// Notes a call on the director; StartMatch also takes the store as it is at that moment.
    void Note(ReplayCall call);
    [[nodiscard]] bool Recording() const { return _recording; }
    /// Stops recording and writes the file when the match was started. Returns the file
    /// written, or none (nothing to write, or it failed: logged).
    std::optional<std::filesystem::path> Finish();

    /// Shows a replay file (a run with a window sets it); none in unattended runs.
    std::function<void(const std::filesystem::path&)> showReplay;
    /// Whether the match being recorded can be watched now: it was started and a window can
    /// show it.
    [[nodiscard]] bool CanWatch() const;
    /// Writes what has been recorded so far and hands the file to showReplay; recording goes
    /// on. Returns whether a replay was shown.
    bool WatchSoFar();

    [[nodiscard]] int Order() const override { return kOrder; }
    void BeginFrame() override;
    void FixedStep(float dt) override;
    void AfterUpdate() override;
    void EndFrame() override;

  private:
    [[nodiscard]] ReplayPhase Phase() const;
    std::optional<std::filesystem::path> Write();

    engine::Engine& _engine;
    Replay _replay;
    engine::Ref<engine::vehicle::VehicleMotor> _motor;
    bool _recording = false;
    bool _started = false;
    bool _betweenFrames = true;
    std::uint64_t _frameCountAtBegin = 0;
};

}  // namespace vinto::game::match
