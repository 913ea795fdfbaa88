#pragma once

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
class QualityManager : public engine::Component {
  public:
    float SecondsToWaitBetweenCalculations = 10.0f;
    int IterationsWithoutChangesToStop = 6;
    float LowerFpsThreshold = 30.0f;
    float UpperFpsThreshold = 55.0f;

    /// Adds one frame rate to the current window's running average.
    void UpdateCumulativeAverageFps(float newFps);

    [[nodiscard]] int FramesCount() const { return _framesCount; }
    [[nodiscard]] float CurrentAverageFps() const { return _currentAverageFps; }
    [[nodiscard]] int Stability() const { return _stability; }
    [[nodiscard]] bool LastMovementWasDown() const { return _lastMovementWasDown; }
    [[nodiscard]] int Flickering() const { return _flickering; }

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    engine::Routine Adapt();
    engine::render::QualitySettings& Quality();
    /// Judges the window that just ended; false when the adaptation is over.
    bool Evaluate();

    int _framesCount = 0;
    float _currentAverageFps = 0.0f;
    int _stability = 0;
    bool _lastMovementWasDown = false;
    int _flickering = 0;
    // The first step is no change of direction, whichever way it goes.
    bool _moved = false;
    // The last window stepped the level up (not merely asked to, at the top already).
    bool _stepUpOnTrial = false;
};

}  // namespace vinto::core::Device
