/*
 * Sets the target frame rate and keeps a QualityManager on the same object to adapt the render
 * quality.
 */
#include "core/device/performance_manager.hpp"

#include "core/device/fps_display.hpp"
#include "core/device/quality_manager.hpp"
#include "engine/core/engine.hpp"

namespace vinto::core::Device {

void PerformanceManager::Start() {
    GetEngine().GetApplication().targetFrameRate = kTargetFrameRate;
    StartFPSControl();
}

void PerformanceManager::StartFPSControl() {
    // A QualityManager already on the object is reused with its own field values; a second one
    // would step the same renderer's level independently.
    if (auto* existing = GetGameObject().GetComponent<QualityManager>()) {
        _qualityManager = existing;
        return;
    }
    _qualityManager = GetGameObject().AddComponent<QualityManager>();
}

void PerformanceManager::SwitchFPS() {
    if (!_fpsDisplay) {
        _fpsDisplay = GetGameObject().AddComponent<Utils::FPSDisplay>();
        return;
    }
    _fpsDisplay->SetEnabled(!_fpsDisplay->Enabled());
}

}  // namespace vinto::core::Device
