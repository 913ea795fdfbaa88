#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/vehicle/drive_source.hpp"
#include "game/match/replay_file.hpp"

namespace DefaultNamespace {
class SampleSceneManager;
}

namespace vinto::game::match {

/// Plays a recorded match back through the match director: the director sets the match up
/// with the recorded seed and tells MatchSetUp; from the next frame on the run loop asks
/// BeginFrame for each frame's delta, the recorded calls are made on the director at the
/// point of the frame they were made at first, and the driver takes the wheel of the player's
/// vehicle, which drives with the input recorded for each physics step since the set-up. Until
/// the set-up the frames are empty (0 s), so the game boots without the clocks moving. Put it
/// on an object that survives scene loads; set `Recording` before the first frame.
class ReplayDriver : public engine::vehicle::DriveSource {
  public:
    Replay Recording;

    /// The director has set the replayed match up (at the end of a frame).
    void MatchSetUp(DefaultNamespace::SampleSceneManager& director);
    /// For the run loop, before each frame: makes the calls recorded before the frame's
    /// callbacks and returns the frame's delta.
    float BeginFrame();
    /// Every recorded frame has run.
    [[nodiscard]] bool Finished() const;
    /// Recorded frames that have run.
    [[nodiscard]] std::size_t FramesPlayed() const { return _frame; }
    /// The director has set the recorded match up.
    [[nodiscard]] bool SetUp() const { return _setUp; }
    /// The recorded frame in which Play was pressed: the frames before it are the main menu.
    [[nodiscard]] std::size_t PlayFrame() const;
    /// True while the driver itself calls the director: the director takes no other calls
    /// from outside during a replay.
    [[nodiscard]] bool Calling() const { return _calling; }

    [[nodiscard]] engine::vehicle::DriveInput Drive(
        const engine::vehicle::VehicleMotor& motor) override;
    void Update() override;

  private:
    void Call(ReplayPhase phase, std::size_t frame);

    DefaultNamespace::SampleSceneManager* _director = nullptr;
    bool _setUp = false;
    bool _calling = false;
    std::size_t _frame = 0;
    std::uint64_t _stepAtSetUp = 0;  // the physics step count when the match was set up
    std::size_t _action = 0;
};

}  // namespace vinto::game::match
