#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace vinto::core::Utils {
class FPSDisplay;
}

namespace vinto::core::Device {

class QualityManager;

/// A scene component that caps the frame rate at 60 at its first frame and starts the quality
/// adaptation (a QualityManager on the same object). SwitchFPS() shows and hides a frame-rate
/// overlay for debugging; nothing in the game calls it.
class PerformanceManager : public engine::Component {
  public:
    static constexpr int kTargetFrameRate = 60;

    /// Adds a QualityManager to this object unless one is there.
    void StartFPSControl();
    /// Adds the overlay (shown) the first time; afterwards shows or hides it.
    void SwitchFPS();

    /// The overlay, or nullptr before the first SwitchFPS().
    [[nodiscard]] Utils::FPSDisplay* FpsDisplay() const { return _fpsDisplay.Get(); }
    /// The adaptation this component started, or nullptr once it has ended.
    [[nodiscard]] QualityManager* Quality() const { return _qualityManager.Get(); }

    void Start() override;

  private:
    engine::Ref<Utils::FPSDisplay> _fpsDisplay;
    engine::Ref<QualityManager> _qualityManager;
};

}  // namespace vinto::core::Device
