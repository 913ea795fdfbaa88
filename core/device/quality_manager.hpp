#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class FieldReader;
}
namespace engine::render {
class QualitySettings;
}

namespace vinto::core::Device {

/// Tunes the renderer's quality level to the device. Every frame adds the frame's rate (from
/// game time, so slow motion reads as fast) to a running average; every
/// SecondsToWaitBetweenCalculations game seconds it steps the level down below
/// LowerFpsThreshold, up above UpperFpsThreshold, and otherwise counts a stable window. It
/// removes itself once more than IterationsWithoutChangesToStop net stable windows have passed,
/// or on a step down that makes the second change of direction (down, up, down). A step up is
/// on trial for one window: if that window no longer stays above UpperFpsThreshold (but is not
/// slow enough to step down anyway), the level goes back down and the adaptation ends there,
/// on the highest level that held the rate, which becomes the renderer's ceiling for the rest
/// of the run. A manager that goes while a step up is on trial takes the step back. The level
/// reached stays.
///
/// A step up is not even tried when the next level is predicted not to hold the rate: now and
/// then a frame is timed until the GPU has finished it, and the median drawing time, scaled by the
/// levels' relative costs, must fit in one frame at the target rate (else
/// UpperFpsThreshold). Such a window counts as balanced. The trial would cost a hitch and the
/// next level's memory (4x multisampled targets are ~30 MB at 1280x720) for nothing. Without
/// timed frames (headless) every step up is tried.
class QualityManager : public engine::Component {
  public:
    float SecondsToWaitBetweenCalculations = 10.0f;
    int IterationsWithoutChangesToStop = 6;
    float LowerFpsThreshold = 30.0f;
    float UpperFpsThreshold = 55.0f;

    /// Frames between two timed ones.
    static constexpr int kFramesBetweenTimings = 30;

    /// Adds one frame rate to the current window's running average.
    void UpdateCumulativeAverageFps(float newFps);
    /// Adds the drawing time of one timed frame to the current window's.
    void AddDrawTimeSample(float seconds);

    [[nodiscard]] int FramesCount() const { return _framesCount; }
    [[nodiscard]] float CurrentAverageFps() const { return _currentAverageFps; }
    [[nodiscard]] int Stability() const { return _stability; }
    [[nodiscard]] bool LastMovementWasDown() const { return _lastMovementWasDown; }
    [[nodiscard]] int Flickering() const { return _flickering; }
    /// Median drawing time of the current window's timed frames (one slow frame, a texture
    /// upload say, does not move it); negative without any.
    [[nodiscard]] float MedianDrawSeconds() const;

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    engine::Routine Adapt();
    engine::render::QualitySettings& Quality();
    /// Judges the window that just ended; false when the adaptation is over.
    bool Evaluate();
    /// Asks for a timed frame now and then and collects the drawing times that come back.
    void SampleDrawTime();
    /// The level above would draw its frames within the frame budget, as far as this window's
    /// timed frames tell (true without any).
    bool NextLevelFits();

    int _framesCount = 0;
    float _currentAverageFps = 0.0f;
    int _stability = 0;
    bool _lastMovementWasDown = false;
    int _flickering = 0;
    // The first step is no change of direction, whichever way it goes.
    bool _moved = false;
    // The last window stepped the level up (not merely asked to, at the top already).
    bool _stepUpOnTrial = false;
    std::vector<float> _drawSeconds;  // the window's timed frames
    int _framesSinceTiming = 0;
    bool _toldPrediction = false;  // the log names a skipped step once
};

}  // namespace vinto::core::Device
